// Turning a definition's values into the values of the properties they set, and writing them.
#pragma once

#include "definition/DefinitionJson.h"
#include "graphics/Fonts.h"

#include <QImage>
#include <QMetaProperty>
#include <QVariant>

namespace definition {

TColor toColor(const QJsonValue& value, const Location& where);
TFont toFont(const QJsonValue& value, const Location& where);
// Pictures come from the program's own resources, never from a file.
QImage toPicture(const QJsonValue& value, const Location& where);
// The value as the property's own type (an int for an enumeration).
QVariant toPropertyValue(const QMetaProperty& property, const QJsonValue& value,
                         const Location& where);
// Whether a definition may give this property. The class library's own properties are spelled
// with a capital (Caption, ItemIndex); those Qt declares for itself (geometry, enabled) begin in
// lower case and are left to Qt.
bool isDefinitionSetting(const QMetaProperty& property);

// Writes through the object's own meta-call, so that an error raised by a setter of ours reaches
// the loader without unwinding through Qt. The value holds exactly the property's type (an int
// for an enumeration).
void writeProperty(QObject& target, int index, QVariant& value);

}  // namespace definition
