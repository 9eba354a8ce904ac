// The class library's text as Qt takes it, and back.
#pragma once

#include "Text.h"

#include <QString>

inline QString ToQString(const String& text) {
    return QString::fromStdWString(text.wide());
}

inline String ToString(const QString& text) {
    return String(text.toStdWString());
}
