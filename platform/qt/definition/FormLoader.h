// Builds a window from its definition: a JSON document compiled into the program under
// ":/forms/<class name>.json" that lists the window's settings, its components in order with
// their settings, and the handlers bound to their events by name. The form's class publishes
// the fields and handlers the definition names (TPublication).
#pragma once

#include "definition/DefinitionError.h"
#include "widgets/Form.h"

#include <QByteArray>

void LoadForm(TForm& form, const TPublication& published);
void LoadForm(TForm& form, const TPublication& published, const QByteArray& definition);

// The same for a form class that publishes itself in a static Published().
template <class FormClass>
void LoadForm(FormClass& form) {
    LoadForm(form, FormClass::Published());
}
template <class FormClass>
void LoadForm(FormClass& form, const QByteArray& definition) {
    LoadForm(form, FormClass::Published(), definition);
}
