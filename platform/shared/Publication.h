// A form's publication (Publications.h) checked against its definition: the faults a loader
// reports where the definition and the form class do not fit, in the same words on either
// platform.
#pragma once

#include "Publications.h"
#include "shared/FormDescription.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace shared {

// The form's handler for a binding of the definition; raises DefinitionError at its place where
// the form publishes no handler of that name with the event's parameters.
template <class Event, class FormBase, class ComponentBase>
Event bindHandler(const TPublicationOf<FormBase, ComponentBase>& published,
                  std::type_identity_t<FormBase>& form, const EventBinding& binding) {
    std::optional<Event> call = published.template handler<Event>(form, binding.handler);
    if (!call) {
        binding.where.fail(published.className() + " has no handler void " + binding.handler + "(" +
                           std::string(HandlerParameters(binding.info->kind)) + ")");
    }
    return std::move(*call);
}

// Gives the form's field of the component's name, where the form publishes one, the new
// component; raises DefinitionError where the field holds another class, which classNameOf
// names for the message.
template <class FormBase, class ComponentBase, class ClassNameOf>
void giveComponent(const TPublicationOf<FormBase, ComponentBase>& published,
                   std::type_identity_t<FormBase>& form,
                   std::type_identity_t<ComponentBase>& component,
                   const ComponentDescription& description, ClassNameOf&& classNameOf) {
    const auto* found = published.field(description.name);
    if (found != nullptr && !found->assign(form, component)) {
        description.where.fail("is a " + std::string(description.info->name) +
                               ", but the form's field of that name is a " +
                               std::string(classNameOf(found->type)) + "*");
    }
}

// Raises DefinitionError for the first field that the definition gave no component.
template <class FormBase, class ComponentBase>
void checkFields(const TPublicationOf<FormBase, ComponentBase>& published,
                 const std::type_identity_t<FormBase>& form, const Location& where) {
    for (const auto& each : published.fields()) {
        if (!each.isSet(form)) {
            where.fail("no component for the form's field '" + each.name + "'");
        }
    }
}

}  // namespace shared
