// The error type of the class library. An exception that escapes an event handler is reported
// in the standard error box and the message loop carries on.
#pragma once

#include "core/String.h"

#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message) : std::runtime_error(message.toStdString()) {}
    String Message() const { return String::fromStdString(what()); }
};
