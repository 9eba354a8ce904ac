/*
 * Ties component class names and C++ types to the functions that create the components. Both
 * lookups go through findClass and its one table, so a class added there can be created by name
 * and named in messages.
 */
#include "definition/ComponentFactory.h"

#include "widgets/ComboBox.h"
#include "widgets/Controls.h"
#include "widgets/Form.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>

namespace definition {

namespace {

// Components belong to the form they are created for; a control's widget is a child of the
// form's widget.
template <class Component>
MadeComponent create(TForm& owner) {
    // Only a control is given the form when constructed; the form adopts either kind, and the
    // references returned point into the adopted object.
    if constexpr (std::is_base_of_v<TControl, Component>) {
        Component& made = *owner.adopt(std::make_unique<Component>(&owner));
        return {made, made.impl().widget()};
    } else {
        Component& made = *owner.adopt(std::make_unique<Component>());
        return {made, made.impl().object()};
    }
}

struct ComponentClass {
    std::string_view name;
    std::type_index type;
    Factory factory;
};

const ComponentClass* findClass(auto matches) {
    // Static, so the entry pointers handed out stay valid after the call returns.
    static const ComponentClass classes[] = {
        {"TImage", typeid(TImage), &create<TImage>},
        {"TLabel", typeid(TLabel), &create<TLabel>},
        {"TComboBox", typeid(TComboBox), &create<TComboBox>},
        {"TImageList", typeid(TImageList), &create<TImageList>},
    };
    const auto* found = std::find_if(std::begin(classes), std::end(classes), matches);
    return found != std::end(classes) ? found : nullptr;
}

}  // namespace

Factory findFactory(std::string_view className) {
    const ComponentClass* found =
        findClass([&](const ComponentClass& c) { return c.name == className; });
    return found != nullptr ? found->factory : nullptr;
}

// The type must match exactly: a class derived from TLabel gets an empty name, not "TLabel".
std::string_view classNameOf(std::type_index type) {
    const ComponentClass* found =
        findClass([&](const ComponentClass& c) { return c.type == type; });
    return found != nullptr ? found->name : std::string_view();
}

}  // namespace definition
