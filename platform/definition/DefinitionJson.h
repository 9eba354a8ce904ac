// Reading a window definition's JSON values as the types its entries expect. Every reader names
// the place of a value that is not of the expected type in the error it raises.
#pragma once

#include "definition/DefinitionError.h"

#include <QJsonObject>
#include <QJsonValue>

#include <initializer_list>

namespace definition {

// Where an error was found, for the message that reports it.
class Location {
public:
    explicit Location(const String& formClass)
        : text_(QStringLiteral("window definition of %1").arg(formClass)) {}
    Location component(const String& name) const {
        return with(QStringLiteral("component '%1'").arg(name));
    }
    Location entry(const String& name) const { return with(QStringLiteral("'%1'").arg(name)); }
    [[noreturn]] void fail(const String& problem) const {
        throw EFormDefinitionError(QStringLiteral("%1: %2").arg(text_, problem));
    }

private:
    Location with(const String& part) const {
        Location result = *this;
        result.text_ += QStringLiteral(", ") + part;
        return result;
    }
    String text_;
};

// The value in words, for a message about it.
String describe(const QJsonValue& value);
int toInt(const QJsonValue& value, const Location& where);
String toText(const QJsonValue& value, const Location& where);
QJsonObject toObject(const QJsonValue& value, const Location& where);
// Fails on the first key of the object that is not one of the keys given.
void allowOnly(const QJsonObject& object, std::initializer_list<const char*> keys,
               const Location& where);

// The names a definition gives (components, pictures) are spelled in ASCII.
inline bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
inline bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace definition
