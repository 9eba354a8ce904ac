#include "shared/JsonText.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>

namespace shared {

namespace {

// Strict JSON in UTF-8, read without recursion however deep the nesting.
constexpr unsigned JsonFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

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
        case rapidjson::kParseErrorTermination:  // LoneSurrogates turned the text down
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

// The document's own handler, but for names and texts that hold a lone surrogate.
class LoneSurrogates {
public:
    explicit LoneSurrogates(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(std::int64_t value) { return document_.Int64(value); }
    bool Uint64(std::uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return withoutLoneSurrogates({text, length}) && document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return withoutLoneSurrogates({text, length}) && document_.Key(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

private:
    rapidjson::Document& document_;
};

}  // namespace

std::optional<JsonFault> ReadJson(std::string_view text, rapidjson::Document& document) {
    // The reader takes a NUL byte for the end of the text.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return JsonFault{nul, "a NUL byte"};
    }
    rapidjson::Reader reader;
    const auto fill = [&](rapidjson::Document& filled) {
        rapidjson::MemoryStream stream(text.data(), text.size());
        LoneSurrogates handler(filled);
        return !reader.Parse<JsonFlags>(stream, handler).IsError();
    };
    document.Populate(fill);
    if (reader.HasParseError()) {
        return JsonFault{reader.GetErrorOffset(), reasonOf(reader.GetParseErrorCode())};
    }
    return std::nullopt;
}

}  // namespace shared
