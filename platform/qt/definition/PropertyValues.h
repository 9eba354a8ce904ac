// A definition's settings turned into the values of the Qt properties they set, and written.
#pragma once

#include "graphics/Fonts.h"
#include "shared/DesignScale.h"
#include "shared/FormDescription.h"

#include <QObject>

namespace definition {

// Writes the setting to the object's property of its name, lengths scaled. A fault the layer
// finds, such as a picture it cannot read or a value a setter refuses, raises
// shared::DefinitionError at the setting's place.
void writeSetting(QObject& target, const shared::Setting& setting, const shared::Scale& scale);

}  // namespace definition
