// Binding the handlers a definition names to the events of a component: each event property
// receives a call of the form's method of that name, found in the form's publication.
#pragma once

#include "shared/FormDescription.h"
#include "widgets/Form.h"

namespace definition {

// Raises shared::DefinitionError where the form publishes no handler of that name for the
// event's parameters.
void bindEvent(QObject& target, TForm& form, const TPublication& published,
               const shared::EventBinding& binding);

}  // namespace definition
