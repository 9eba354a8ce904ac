// A window built from its definition, carried in the program's resources.
#pragma once

#include "widgets/Form.h"

// Makes the form's components from the definition of its class, in the definition's order,
// applies their settings at the screen's resolution and binds their events to the form's
// handlers by name. A faulty definition raises an error.
void LoadForm(TForm& form, const TPublication& publication);

// The same from a definition's text, for a definition the program does not carry.
void LoadForm(TForm& form, const TPublication& publication, std::string_view definition);
