/*
 * Converts JSON values to whole numbers, texts and objects for the form loader, and rejects
 * unknown keys. Each reader checks the value before returning it and otherwise calls
 * Location::fail, which throws, so no default value reaches the caller. The messages take their
 * wording of the offending value from describe.
 */
#include "definition/DefinitionJson.h"

#include <algorithm>
#include <cmath>

namespace definition {

namespace {

// No setting comes near this, and any two of them can be added without overflow.
constexpr double LargestWholeNumber = 1e9;

}  // namespace

String describe(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return QStringLiteral("the number %1").arg(value.toDouble());
        case QJsonValue::String:
            // Only the first 40 characters are quoted, which keeps the message short.
            return QStringLiteral("the text \"%1\"").arg(value.toString().left(40));
        case QJsonValue::Array:
            return QStringLiteral("a list");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        case QJsonValue::Undefined:
            break;
    }
    return QStringLiteral("nothing");
}

int toInt(const QJsonValue& value, const Location& where) {
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || number < -LargestWholeNumber ||
        number > LargestWholeNumber) {
        where.fail(QStringLiteral("expected a whole number, found %1").arg(describe(value)));
    }
    return static_cast<int>(number);
}

String toText(const QJsonValue& value, const Location& where) {
    if (!value.isString()) {
        where.fail(QStringLiteral("expected a text, found %1").arg(describe(value)));
    }
    return value.toString();
}

QJsonObject toObject(const QJsonValue& value, const Location& where) {
    if (!value.isObject()) {
        where.fail(QStringLiteral("expected an object, found %1").arg(describe(value)));
    }
    return value.toObject();
}

void allowOnly(const QJsonObject& object, std::initializer_list<const char*> keys,
               const Location& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Only extra keys fail here; a missing one passes and is left to the caller.
        if (std::none_of(keys.begin(), keys.end(),
                         [&](const char* key) { return it.key() == QLatin1String(key); })) {
            where.fail(QStringLiteral("unknown entry '%1'").arg(it.key()));
        }
    }
}

}  // namespace definition
