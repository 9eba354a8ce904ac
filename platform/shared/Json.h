// A small JSON reader for window definitions: values as they were written, an object's members
// in the order they were written, and a fault reported with its byte offset.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shared::json {

class Value {
public:
    enum class Kind { Null, Bool, Number, Text, List, Object };
    using Member = std::pair<std::string, Value>;

    Value() = default;
    static Value boolean(bool value);
    static Value number(double value);
    static Value text(std::string value);
    static Value list(std::vector<Value> items);
    static Value object(std::vector<Member> members);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isList() const { return kind_ == Kind::List; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Each of these is meant for a value of its kind and gives false, 0 or empty for another.
    bool toBool() const { return kind_ == Kind::Bool && boolean_; }
    double toNumber() const { return kind_ == Kind::Number ? number_ : 0.0; }
    const std::string& toText() const { return text_; }  // UTF-8
    const std::vector<Value>& items() const { return items_; }
    const std::vector<Member>& members() const { return members_; }

    // The member of that name, or nothing.
    const Value* find(std::string_view name) const;

private:
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    double number_ = 0.0;
    std::string text_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

// A text that is not JSON: where the reader stopped, and why.
class ParseError : public std::runtime_error {
public:
    ParseError(std::size_t offset, const std::string& reason)
        : std::runtime_error(reason), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// The document's one value. Text must be UTF-8; an object may not name a member twice; nesting
// deeper than a definition ever needs is turned down rather than read on the stack.
Value parse(std::string_view document);

// The value in words, for a message about it: "the number 0.5", "the text \"16\"", "a list".
std::string describe(const Value& value);

}  // namespace shared::json
