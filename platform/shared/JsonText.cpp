#include "shared/JsonText.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>

namespace shared {

namespace {

// Strict JSON in UTF-8, read without recursion however deep the nesting. Numbers come as their
// text, so that each is converted only once its exponent is known to be in bounds.
constexpr unsigned JsonFlags = rapidjson::kParseIterativeFlag |
                               rapidjson::kParseValidateEncodingFlag |
                               rapidjson::kParseNumbersAsStringsFlag;

// Far beyond any double's (at most 308 either way) and far within the reader's int: an exponent
// of more digits turns its sum with the number's other digits into an overflow in RapidJSON 1.1
// before the security fix for CVE-2024-38517, which Debian 12's package lacks.
constexpr std::size_t LongestExponent = 4;

// Why the reader stopped where it did.
std::string_view reasonOf(rapidjson::ParseErrorCode code) {
    switch (code) {
        case rapidjson::kParseErrorDocumentEmpty:
            return "no value";
        case rapidjson::kParseErrorDocumentRootNotSingular:
            return "more after the value";
        case rapidjson::kParseErrorValueInvalid:
            return "expected a value";
        case rapidjson::kParseErrorObjectMissName:
            return "expected a name in quotes";
        case rapidjson::kParseErrorObjectMissColon:
            return "expected ':' after a name";
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return "expected ',' or '}'";
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return "expected ',' or ']'";
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
            return "a \\u escape without four hexadecimal digits";
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return "an escaped surrogate without its pair";
        case rapidjson::kParseErrorStringEscapeInvalid:
            return "an unknown escape or a control character in a text";
        case rapidjson::kParseErrorStringMissQuotationMark:
            return "a text without its closing quote";
        case rapidjson::kParseErrorStringInvalidEncoding:
            return "bytes that are not UTF-8";
        case rapidjson::kParseErrorNumberTooBig:
            return "a number too large";
        case rapidjson::kParseErrorNumberMissFraction:
            return "expected digits after the decimal point";
        case rapidjson::kParseErrorNumberMissExponent:
            return "expected digits in the exponent";
        default:
            return "not JSON";
    }
}

// UTF-8 but for the three bytes a lone "\udc00" to "\udfff" escape becomes, which the reader
// passes on; a high surrogate without its pair it turns down itself.
bool withoutLoneSurrogates(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xED &&
            static_cast<unsigned char>(text[i + 1]) >= 0xA0) {
            return false;
        }
    }
    return true;
}

// Whether a number's exponent, if it has one, is of at most LongestExponent digits (leading
// zeros aside).
bool boundedExponent(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    if (e == std::string_view::npos) {
        return true;
    }
    std::string_view digits = number.substr(e + 1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const std::size_t significant = digits.find_first_not_of('0');
    return significant == std::string_view::npos || digits.size() - significant <= LongestExponent;
}

// The document's own handler, but for names and texts that hold a lone surrogate and numbers of
// an exponent out of bounds; each number is converted by a reader of its own.
class CheckedValues {
public:
    explicit CheckedValues(rapidjson::Document& document) : document_(document) {}

    // Why the handler stopped the reader, where it did.
    std::string_view fault() const { return fault_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(std::int64_t value) { return document_.Int64(value); }
    bool Uint64(std::uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        if (!boundedExponent({text, length})) {
            return stop("a number's exponent of more than four digits");
        }
        // The whole number is already known to be well formed.
        rapidjson::Reader number;
        rapidjson::MemoryStream stream(text, length);
        return !number.Parse<rapidjson::kParseDefaultFlags>(stream, *this).IsError();
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return (withoutLoneSurrogates({text, length}) || stop(LoneSurrogate)) &&
               document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return (withoutLoneSurrogates({text, length}) || stop(LoneSurrogate)) &&
               document_.Key(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

private:
    static constexpr std::string_view LoneSurrogate = "an escaped surrogate without its pair";

    bool stop(std::string_view fault) {
        fault_ = fault;
        return false;
    }

    rapidjson::Document& document_;
    std::string_view fault_;
};

}  // namespace

std::optional<JsonFault> ReadJson(std::string_view text, rapidjson::Document& document) {
    // The reader takes a NUL byte for the end of the text.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return JsonFault{nul, "a NUL byte"};
    }
    rapidjson::Reader reader;
    std::string_view fault;
    const auto fill = [&](rapidjson::Document& filled) {
        rapidjson::MemoryStream stream(text.data(), text.size());
        CheckedValues handler(filled);
        const bool read = !reader.Parse<JsonFlags>(stream, handler).IsError();
        fault = handler.fault();
        return read;
    };
    document.Populate(fill);
    if (reader.HasParseError()) {
        const rapidjson::ParseErrorCode code = reader.GetParseErrorCode();
        return JsonFault{reader.GetErrorOffset(),
                         code == rapidjson::kParseErrorTermination ? fault : reasonOf(code)};
    }
    return std::nullopt;
}

}  // namespace shared
