/*
 * Turns a UTF-8 JSON text into a tree of Value by recursive descent, and puts a single Value into
 * words for messages. A Reader keeps the text and one offset, at_, which its steps move forward;
 * value() chooses the kind from the first character and is called again by object() and list() for
 * what they hold. A fault leaves through fail(), which throws a ParseError with at_ as it stands,
 * so a step that wants an earlier place reported moves at_ back first. The tree is built through
 * Value's static functions.
 */
#include "shared/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace shared::json {

namespace {

// Far deeper than any definition; deeper nesting is a faulty or hostile text.
constexpr int DeepestNesting = 64;

// Serves one call of document(): at_ is not set back afterwards. The depth handed down through
// value(), object() and list() is the number of lists and objects open around the value being
// read.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Value document() {
        Value value = this->value(0);
        skipSpace();
        // Only blanks may follow the value: "1 2" fails with offset 2, where the second number
        // starts.
        if (at_ != text_.size()) {
            fail("more after the value");
        }
        return value;
    }

private:
    // Being noreturn, it lets value() end in a call to it without returning a Value.
    [[noreturn]] void fail(const std::string& reason) const { throw ParseError(at_, reason); }

    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Leaves at_ alone when the character is another one or the text has ended, so that callers
    // can try one character after the other.
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(char c, const char* what) {
        // Blanks are skipped first so that a fault's offset is that of the character found
        // instead, not of a blank before it.
        skipSpace();
        if (!take(c)) {
            fail(std::string("expected ") + what);
        }
    }

    bool takeWord(std::string_view word) {
        // substr cuts the length at the end of the text, so a shortened word merely compares
        // unequal. What follows the word is not looked at: in "truex" the x is left for the
        // caller, which turns it down.
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    Value value(int depth) {
        skipSpace();
        if (at_ >= text_.size()) {
            fail("unexpected end of the text");
        }
        const char c = text_[at_];
        if (c == '{' || c == '[') {
            // Each level costs stack frames for value() and for object() or list(), hence a limit.
            // The outermost value has depth 0, so 64 nested lists are read and the bracket of the
            // 65th is the fault.
            if (depth >= DeepestNesting) {
                fail("nested too deeply");
            }
            return c == '{' ? object(depth + 1) : list(depth + 1);
        }
        if (c == '"') {
            return Value::text(string());
        }
        if (takeWord("true")) {
            return Value::boolean(true);
        }
        if (takeWord("false")) {
            return Value::boolean(false);
        }
        if (takeWord("null")) {
            return {};
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            return number();
        }
        fail("unexpected character");
    }

    // Entered with at_ on the '{'. A comma always calls for another name, so {"a":1,} fails at
    // offset 7, on the closing brace.
    Value object(int depth) {
        ++at_;
        std::vector<Value::Member> members;
        skipSpace();
        if (take('}')) {
            return Value::object(std::move(members));
        }
        do {
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != '"') {
                fail("expected a member's name");
            }
            const std::size_t nameAt = at_;
            std::string name = string();
            if (std::any_of(members.begin(), members.end(),
                            [&](const Value::Member& m) { return m.first == name; })) {
                // Back to the opening quote of the repeated name, since string() has already moved
                // past it.
                at_ = nameAt;
                fail("a second member named \"" + name + "\"");
            }
            expect(':', "':'");
            Value member = value(depth);
            members.emplace_back(std::move(name), std::move(member));
            skipSpace();
        } while (take(','));
        expect('}', "',' or '}'");
        return Value::object(std::move(members));
    }

    // Entered with at_ on the '['. After a comma value() must find something, so "[1,]" fails
    // there on the ']'.
    Value list(int depth) {
        ++at_;
        std::vector<Value> items;
        skipSpace();
        if (take(']')) {
            return Value::list(std::move(items));
        }
        do {
            items.push_back(value(depth));
            skipSpace();
        } while (take(','));
        expect(']', "',' or ']'");
        return Value::list(std::move(items));
    }

    // Walks JSON's grammar first and converts afterwards, because from_chars alone would also take
    // forms such as "01" or "1." that JSON does not have.
    Value number() {
        const std::size_t start = at_;
        take('-');
        // A leading zero stands alone: of "01" only the 0 is read, and the 1 left over becomes a
        // fault in the caller.
        if (take('0')) {
        } else if (!digits()) {
            fail("expected a digit");
        }
        if (take('.') && !digits()) {
            fail("expected a digit after the point");
        }
        if (take('e') || take('E')) {
            if (!take('+')) {
                take('-');
            }
            if (!digits()) {
                fail("expected a digit in the exponent");
            }
        }
        double result = 0.0;
        const char* first = text_.data() + start;
        const auto [end, error] = std::from_chars(first, text_.data() + at_, result);
        // The conversion must use exactly the characters walked over. 1e999 is well formed but
        // fits no double, and is reported at the number's first character.
        if (error != std::errc() || end != text_.data() + at_ || !std::isfinite(result)) {
            at_ = start;
            fail("a number out of range");
        }
        return Value::number(result);
    }

    bool digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        return at_ > start;
    }

    // Reads four digits, the highest first: "20AC" grows through 0x2, 0x20 and 0x20A to 0x20AC.
    unsigned hexQuad() {
        unsigned result = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_ >= text_.size()) {
                fail("unexpected end of the text");
            }
            const char c = text_[at_++];
            result <<= 4;
            if (c >= '0' && c <= '9') {
                result |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                result |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                result |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                // The character was already passed when it was read; stepping back makes the
                // offset name it.
                --at_;
                fail("expected a hexadecimal digit");
            }
        }
        return result;
    }

    // The lead byte carries the highest bits and each byte after it six more: 0x20AC becomes E2 82
    // AC. The caller must not pass a surrogate; escape() has paired or refused those before.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // The length of the well-formed UTF-8 sequence at the reader, or 0.
    std::size_t utf8Sequence() const {
        // Past the end a byte reads as 0, which is no continuation byte, so a sequence cut off by
        // the end of the text gives length 0 without a check of its own.
        const auto byte = [&](std::size_t i) {
            return at_ + i < text_.size() ? static_cast<unsigned char>(text_[at_ + i]) : 0U;
        };
        const unsigned lead = byte(0);
        const auto continuation = [&](std::size_t i) {
            return (byte(i) & 0xC0) == 0x80;
        };
        // 0xC0 and 0xC1 are left out because they could only begin a two-byte form of an ASCII
        // character.
        if (lead >= 0xC2 && lead <= 0xDF) {
            return continuation(1) ? 2 : 0;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            const unsigned second = byte(1);
            // The second byte decides the special cases: E0 80 80 would be a longer form of a
            // shorter code, and ED A0 80 would be the surrogate 0xD800.
            const bool overlong = lead == 0xE0 && second < 0xA0;
            const bool surrogate = lead == 0xED && second >= 0xA0;
            return continuation(1) && continuation(2) && !overlong && !surrogate ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const unsigned second = byte(1);
            const bool overlong = lead == 0xF0 && second < 0x90;
            // F4 90 80 80 would be 0x110000, one past the last code point.
            const bool beyond = lead == 0xF4 && second >= 0x90;
            return continuation(1) && continuation(2) && continuation(3) && !overlong && !beyond
                       ? 4
                       : 0;
        }
        return 0;
    }

    // Entered with at_ on the opening quote, for names and text values alike; returns the decoded
    // bytes and leaves at_ after the closing quote.
    std::string string() {
        ++at_;
        std::string result;
        while (true) {
            if (at_ >= text_.size()) {
                fail("a text without its closing quote");
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return result;
            }
            if (c < 0x20) {
                fail("a control character in a text");
            }
            if (c == '\\') {
                ++at_;
                escape(result);
            } else if (c < 0x80) {
                result += static_cast<char>(c);
                ++at_;
            } else {
                const std::size_t length = utf8Sequence();
                if (length == 0) {
                    fail("a text that is not UTF-8");
                }
                result.append(text_.substr(at_, length));
                at_ += length;
            }
        }
    }

    // Entered with at_ after the backslash; appends what the escape stands for and leaves at_
    // after its last character.
    void escape(std::string& out) {
        if (at_ >= text_.size()) {
            fail("unexpected end of the text");
        }
        const char c = text_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                --at_;
                fail("an unknown escape");
        }
        unsigned code = hexQuad();
        if (code >= 0xDC00 && code <= 0xDFFF) {
            fail("a low surrogate without its high one");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            // Codes above 0xFFFF are written as two escapes, so the second must follow at once.
            if (!takeWord("\\u")) {
                fail("a high surrogate without its low one");
            }
            const unsigned low = hexQuad();
            if (low < 0xDC00 || low > 0xDFFF) {
                fail("a high surrogate without its low one");
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
    }

    // A view, so the text must outlive the Reader; the Values get copies and do not depend on it.
    std::string_view text_;
    // Never goes beyond text_.size(); takeWord() relies on that, as substr throws for a start past
    // the end.
    std::size_t at_ = 0;
};

// The first characters of a long text are enough to recognise it.
constexpr std::size_t DescribedTextLength = 40;

}  // namespace

// Like the four functions after it, sets the kind and its one field and leaves the rest at their
// defaults, which is what the accessors of other kinds then return.
Value Value::boolean(bool value) {
    Value result;
    result.kind_ = Kind::Bool;
    result.boolean_ = value;
    return result;
}

Value Value::number(double value) {
    Value result;
    result.kind_ = Kind::Number;
    result.number_ = value;
    return result;
}

Value Value::text(std::string value) {
    Value result;
    result.kind_ = Kind::Text;
    result.text_ = std::move(value);
    return result;
}

Value Value::list(std::vector<Value> items) {
    Value result;
    result.kind_ = Kind::List;
    result.items_ = std::move(items);
    return result;
}

// Does not look for repeated names; the Reader has refused them before it calls this.
Value Value::object(std::vector<Member> members) {
    Value result;
    result.kind_ = Kind::Object;
    result.members_ = std::move(members);
    return result;
}

// The first member of that name in written order. The pointer leads into this Value and holds only
// while its members stay unchanged; a value that is no object has no members and gives null.
const Value* Value::find(std::string_view name) const {
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&](const Member& member) { return member.first == name; });
    return found != members_.end() ? &found->second : nullptr;
}

Value parse(std::string_view document) {
    return Reader(document).document();
}

std::string describe(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return value.toBool() ? "true" : "false";
        case Value::Kind::Number: {
            // As few digits as say the number, whatever the locale's decimal point.
            char digits[32];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, at most 24 characters, so the buffer suffices. It adds no terminating NUL;
            // written.ptr marks the end.
            const auto written = std::to_chars(digits, digits + sizeof digits, value.toNumber());
            return "the number " + std::string(digits, written.ptr);
        }
        case Value::Kind::Text: {
            // Cut at a character's start, never inside one.
            const std::string& text = value.toText();
            // end counts bytes and characters counts code points: 50 letters of two bytes each are
            // cut after 40 letters, at byte 80.
            std::size_t end = 0;
            std::size_t characters = 0;
            while (end < text.size() && characters < DescribedTextLength) {
                ++end;
                while (end < text.size() &&
                       (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                    ++end;
                }
                ++characters;
            }
            return "the text \"" + text.substr(0, end) + "\"";
        }
        case Value::Kind::List:
            return "a list";
        case Value::Kind::Object:
            break;
    }
    return "an object";
}

}  // namespace shared::json
