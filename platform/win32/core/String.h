// Text as the class library hands it around on Windows: UTF-16, as the W functions take it.
#pragma once

#include <compare>
#include <string>
#include <string_view>

class String {
public:
    String() = default;
    // Literals in the sources are UTF-8.
    String(const char* utf8);  // NOLINT: a literal converts like the library's own strings
    String(const wchar_t* utf16) : text_(utf16 == nullptr ? L"" : utf16) {}  // NOLINT: as above
    explicit String(std::wstring utf16) : text_(std::move(utf16)) {}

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

String IntToStr(int value);
