// What a form class makes known to the loader by name: the fields that receive its components
// and the methods that handle their events. The form class fills one publication in a static
// function:
//     const TPublication& TForm1::Published() {
//         static const TPublication published = TPublication("TForm1")
//             .Component("ComboBox1", &TForm1::ComboBox1)
//             .Handler("FormShow", &TForm1::FormShow);
//         return published;
//     }
#pragma once

#include "Objects.h"

#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

// Over any pair of a form base and a component base, so that the publication can be tried on
// classes of a test's own.
template <class FormBase, class ComponentBase>
class TPublicationOf {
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

    explicit TPublicationOf(std::string className) : className_(std::move(className)) {}

    template <class Form, class Part>
    TPublicationOf& Component(std::string name, Part* Form::*field) {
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
    TPublicationOf& Handler(std::string name, void (Form::*method)(Args...)) {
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

private:
    std::string className_;
    std::vector<Field> fields_;
    std::vector<Method> methods_;
};

class TForm;

using TPublication = TPublicationOf<TForm, TObject>;
