// Builds a window from its definition: a JSON document compiled into the program under
// ":/forms/<class name>.json" that lists the window's settings, its components in order with
// their settings, and the handlers bound to their events by name.
#pragma once

#include "definition/DefinitionError.h"

#include <QByteArray>

class TForm;

void LoadForm(TForm& form);
void LoadForm(TForm& form, const QByteArray& definition);
