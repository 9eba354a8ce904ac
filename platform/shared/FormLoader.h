// A window built from its definition, once for both layers: the definition read, the components
// made by class name and given to the form's fields, their settings applied at the screen's scale
// through the class library's own setters, and their events bound to the form's handlers by name.
// What differs between the platforms is asked of the layer (below).
#pragma once

#include "Components.h"
#include "Forms.h"
#include "Objects.h"
#include "shared/DesignScale.h"
#include "shared/FormDescription.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The error a definition that cannot be built raises; its message begins with the fault's place.
class EFormDefinitionError : public Exception {
public:
    using Exception::Exception;
};

// Makes the form's components from the definition the program carries for its class, in the
// definition's order, applies their settings at the screen's resolution and binds their events to
// the form's handlers by name. A faulty definition raises EFormDefinitionError.
void LoadForm(TForm& form, const TPublication& published);
// The same from a definition's text, for a definition the program does not carry.
void LoadForm(TForm& form, const TPublication& published, std::string_view definition);

template <class FormClass>
void LoadForm(FormClass& form) {
    LoadForm(form, FormClass::Published());
}

template <class FormClass>
void LoadForm(FormClass& form, std::string_view definition) {
    LoadForm(form, FormClass::Published(), definition);
}

namespace shared {

// A control and the place the definition gives it in the keyboard's order, if it gives one.
struct TabStop {
    TControl* control;
    std::optional<int> order;
};

// What each layer does for the loader, defined in its definition/ folder.
namespace layer {

// The text of the definition the program carries for the form class; raises
// EFormDefinitionError where it carries none.
std::string carriedDefinition(const std::string& formClass);
// The picture the program carries under the setting's name; fails at the setting's place where
// it carries none or cannot read it.
TBitmap carriedPicture(const Setting& setting);
// The pixels per inch of the screen the form is on.
int pixelsPerInch(const TForm& form);
// The height of a line of the form's text as the screen draws it, in whichever face the system
// found for its font; nothing where the lengths are to follow the font's height instead.
std::optional<int> measuredTextHeight(const TForm& form);
// Gives the component its name, where the platform keeps one.
void name(TObject& component, const std::string& name);
// Places the form's controls in the keyboard's order, given in the definition's order.
void placeInTabOrder(TForm& form, const std::vector<TabStop>& controls);
// Keeps what lays the window out again for a screen of that many pixels per inch, where the
// platform moves a window between screens of different resolutions itself.
void keepLayout(TForm& form, const std::function<void(int pixelsPerInch)>& layout);

}  // namespace layer

}  // namespace shared
