// Creating the components a definition lists, by their class names.
#pragma once

#include "core/Object.h"
#include "core/String.h"

class TForm;

namespace definition {

using Factory = QObject* (*)(TForm& owner);

// The creation function for the class of that name, or nothing for a class the library lacks.
Factory findFactory(const String& className);

}  // namespace definition
