// Builds a window from its definition: a JSON document compiled into the program under
// ":/forms/<class name>.json" that lists the window's settings, its components in order with
// their settings, and the handlers bound to their events by name.
#pragma once

#include "Types.h"

#include <QByteArray>

class TForm;

// Raised for a definition that cannot be built; the message says which entry and what is wrong.
class EFormDefinitionError : public Exception {
public:
    using Exception::Exception;
};

void LoadForm(TForm& form);
void LoadForm(TForm& form, const QByteArray& definition);
