// Creating the components a definition lists, by their class names.
#pragma once

#include "Forms.h"

#include <QObject>

#include <string_view>
#include <typeindex>

namespace definition {

// A component made for a form, which owns it, and the Qt object behind it that takes the
// definition's settings.
struct MadeComponent {
    TObject& component;
    QObject& settings;
};

using Factory = MadeComponent (*)(TForm& owner);

// The creation function for the class of that name, or nothing for a class the layer lacks.
Factory findFactory(std::string_view className);

// The name of the component class of that type, for messages; empty for another type.
std::string_view classNameOf(std::type_index type);

}  // namespace definition
