// What a form class makes known to the loader by name: the fields that receive its components
// and the methods that handle their events. The form class fills one publication in a static
// function; a layer names the type over its own classes once:
//     using TPublication = shared::Publication<TForm, TObject>;
// and the form publishes itself:
//     const TPublication& TForm1::Published() {
//         static const TPublication published = TPublication("TForm1")
//             .Component("ComboBox1", &TForm1::ComboBox1)
//             .Handler("FormShow", &TForm1::FormShow);
//         return published;
//     }
#pragma once

#include "shared/FormDescription.h"

#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace shared {

template <class FormBase, class ComponentBase>
class Publication {
public:
    // A field of the form that holds a component of one class.
    struct Field {
        std::string name;
        std::type_index type;  // the component class the field holds
        // Gives the field the component; false for a component of another class.
        std::function<bool(FormBase& form, ComponentBase& component)> assign;
        std::function<bool(const FormBase& form)> isSet;
    };

    // A method of the form that handles events of one signature.
    struct Method {
        std::string name;
        std::type_index event;  // the event type (a std::function) it can be bound to
        std::function<std::any(FormBase& form)> bind;
    };

    explicit Publication(std::string className) : className_(std::move(className)) {}

    template <class Form, class Part>
    Publication& Component(std::string name, Part* Form::*field) {
        fields_.push_back({std::move(name), std::type_index(typeid(Part)),
                           [field](FormBase& form, ComponentBase& component) {
                               auto* typed = dynamic_cast<Part*>(&component);
                               if (typed != nullptr) {
                                   static_cast<Form&>(form).*field = typed;
                               }
                               return typed != nullptr;
                           },
                           [field](const FormBase& form) {
                               return static_cast<const Form&>(form).*field != nullptr;
                           }});
        return *this;
    }

    template <class Form, class... Args>
    Publication& Handler(std::string name, void (Form::*method)(Args...)) {
        using Event = std::function<void(Args...)>;
        methods_.push_back(
            {std::move(name), std::type_index(typeid(Event)), [method](FormBase& form) {
                 auto& typed = static_cast<Form&>(form);
                 return std::any(Event([&typed, method](Args... args) {
                     (typed.*method)(std::forward<Args>(args)...);
                 }));
             }});
        return *this;
    }

    // The form class's name, which its definition gives as its class.
    const std::string& className() const { return className_; }
    const std::vector<Field>& fields() const { return fields_; }

    // The field of that name, or nothing.
    const Field* field(std::string_view name) const {
        const auto found = std::find_if(fields_.begin(), fields_.end(),
                                        [&](const Field& f) { return f.name == name; });
        return found != fields_.end() ? &*found : nullptr;
    }

    // The form's method of that name as an event of that type, or nothing where the form has no
    // method of that name with the event's parameters.
    template <class Event>
    std::optional<Event> handler(FormBase& form, std::string_view name) const {
        for (const Method& method : methods_) {
            if (method.name == name && method.event == std::type_index(typeid(Event))) {
                return std::any_cast<Event>(method.bind(form));
            }
        }
        return std::nullopt;
    }

    // The same for a binding of the definition; raises DefinitionError at its place where the form
    // publishes no handler of that name with the event's parameters.
    template <class Event>
    Event bind(FormBase& form, const EventBinding& binding) const {
        std::optional<Event> call = handler<Event>(form, binding.handler);
        if (!call) {
            binding.where.fail(className_ + " has no handler void " + binding.handler + "(" +
                               std::string(HandlerParameters(binding.info->kind)) + ")");
        }
        return std::move(*call);
    }

    // Gives the form's field of the component's name, where the form publishes one, the new
    // component; raises DefinitionError where the field holds another class, which classNameOf
    // names for the message.
    void give(FormBase& form, ComponentBase& component, const ComponentDescription& description,
              std::string_view (*classNameOf)(std::type_index)) const {
        const Field* found = field(description.name);
        if (found != nullptr && !found->assign(form, component)) {
            description.where.fail("is a " + std::string(description.info->name) +
                                   ", but the form's field of that name is a " +
                                   std::string(classNameOf(found->type)) + "*");
        }
    }

    // Raises DefinitionError for the first field that the definition gave no component.
    void checkFields(const FormBase& form, const Location& where) const {
        for (const Field& each : fields_) {
            if (!each.isSet(form)) {
                where.fail("no component for the form's field '" + each.name + "'");
            }
        }
    }

private:
    std::string className_;
    std::vector<Field> fields_;
    std::vector<Method> methods_;
};

}  // namespace shared
