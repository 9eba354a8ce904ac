// Text as the class library hands it around.
#pragma once

#include <QString>

using String = QString;

inline String IntToStr(int value) {
    return String::number(value);
}
