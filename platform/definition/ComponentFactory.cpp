/*
 * Maps class names to functions that create components, through a table built on the first lookup
 * and kept for the run.
 */
#include "definition/ComponentFactory.h"

#include "widgets/ComboBox.h"
#include "widgets/Controls.h"
#include "widgets/Forms.h"

#include <map>

namespace definition {

namespace {

// Components belong to the form they are created for.
template <class Component>
QObject* create(TForm& owner) {
    return new Component(&owner);
}

}  // namespace

Factory findFactory(const String& className) {
    // Names match exactly, case included; a class not listed here yields null, which the form
    // loader reports as unknown.
    static const std::map<String, Factory> factories = {
        {QStringLiteral("TImage"), &create<TImage>},
        {QStringLiteral("TLabel"), &create<TLabel>},
        {QStringLiteral("TComboBox"), &create<TComboBox>},
        {QStringLiteral("TImageList"), &create<TImageList>},
    };
    const auto found = factories.find(className);
    return found != factories.end() ? found->second : nullptr;
}

}  // namespace definition
