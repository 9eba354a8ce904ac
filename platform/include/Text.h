// Text as the class library hands it around: wide characters, as each platform's text converts
// from and to. Literals in the sources are UTF-8; each layer defines the conversions with its
// platform's own.
#pragma once

#include <string>
#include <string_view>
#include <utility>

class String {
public:
    String() = default;
    String(const char* utf8)  // NOLINT: a literal converts like the library's own strings
        : String(fromUtf8(utf8 == nullptr ? "" : utf8)) {}
    String(const wchar_t* wide) : text_(wide == nullptr ? L"" : wide) {}  // NOLINT: as above
    explicit String(std::wstring wide) : text_(std::move(wide)) {}

    static String fromUtf8(std::string_view utf8);
    std::string toUtf8() const;

    const wchar_t* c_str() const { return text_.c_str(); }
    const std::wstring& wide() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }

    String& operator+=(const String& other) {
        text_ += other.text_;
        return *this;
    }
    friend String operator+(String left, const String& right) { return left += right; }
    friend bool operator==(const String&, const String&) = default;
    friend auto operator<=>(const String&, const String&) = default;

private:
    std::wstring text_;
};

// The digits are ASCII: written narrow, where the C++ library needs no formatting engine, then
// widened one by one.
inline String IntToStr(int value) {
    const std::string digits = std::to_string(value);
    return String(std::wstring(digits.begin(), digits.end()));
}
