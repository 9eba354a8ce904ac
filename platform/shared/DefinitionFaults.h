// The error raised for a window definition that cannot be built.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace shared {

// The message (UTF-8) begins with the place of the fault: "window definition of TForm1,
// component 'Image1', 'Width': a size must be between 0 and 100000". Each layer raises it again
// as its own error type.
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where in a definition something was found, for the message that reports a fault there.
class Location {
public:
    explicit Location(std::string_view formClass);
    Location component(std::string_view name) const;
    Location entry(std::string_view name) const;
    [[noreturn]] void fail(std::string_view problem) const;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace shared
