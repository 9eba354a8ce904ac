/*
 * Converts between UTF-8 and the library's String by way of QString.
 */
#include "core/TextConversion.h"

String String::fromUtf8(std::string_view utf8) {
    return ToString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string String::toUtf8() const {
    return ToQString(*this).toStdString();
}
