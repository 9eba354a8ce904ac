/*
 * Converts String to and from UTF-8, calling the Windows converter twice each way: first to
 * measure the result, then to fill a buffer of that length.
 */
#include "Text.h"

#include "WinApi.h"

String String::fromUtf8(std::string_view utf8) {
    // The converter fails on a zero length, so empty text returns before reaching it.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return String(std::move(text));
}

std::string String::toUtf8() const {
    if (text_.empty()) {
        return {};
    }
    const int size = static_cast<int>(text_.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text_.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text_.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}
