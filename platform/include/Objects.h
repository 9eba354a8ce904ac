// The base class of every object of the class library, and its error type.
#pragma once

#include "Text.h"

#include <stdexcept>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};

// An exception that escapes an event handler is reported in the standard error box and the
// message loop carries on.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message) : std::runtime_error(message.toUtf8()) {}
    String Message() const { return String::fromUtf8(what()); }
};
