// The definition's JSON reader: what it reads, and where it stops on a faulty text.
#include "shared/Json.h"

#include <gtest/gtest.h>

using shared::json::parse;
using shared::json::ParseError;
using shared::json::Value;

// The tests feed literal texts to parse() and look at the Value tree it returns or at the
// ParseError it throws. Objects are read in order through members() or by key through find(),
// lists through items(), and describe() turns a Value into wording for messages. Each test builds
// its own values, so none depends on another having run.
TEST(Json, KeepsMembersInTheOrderWritten) {
    const Value root = parse(R"({"z": 1, "a": [true, null, -2.5e1], "m": {"k": "v"}})");
    ASSERT_TRUE(root.isObject());
    ASSERT_EQ(root.members().size(), 3U);
    EXPECT_EQ(root.members()[0].first, "z");
    EXPECT_EQ(root.members()[1].first, "a");
    EXPECT_EQ(root.members()[2].first, "m");
    const Value& list = *root.find("a");
    ASSERT_EQ(list.items().size(), 3U);
    EXPECT_TRUE(list.items()[0].toBool());
    EXPECT_TRUE(list.items()[1].isNull());
    EXPECT_EQ(list.items()[2].toNumber(), -25.0);
    EXPECT_EQ(root.find("m")->find("k")->toText(), "v");
    EXPECT_EQ(root.find("missing"), nullptr);
}

TEST(Json, ReadsTextsAsUtf8) {
    struct Case {
        const char* json;
        const char* text;
    };
    // The third case joins a surrogate pair: 0x10000 + (0x3D << 10) + 0x200 gives U+1F600, which
    // UTF-8 writes in four bytes.
    const Case cases[] = {
        {R"("宋体")", "宋体"},
        {R"("\u5b8b\u4f53")", "宋体"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("a\"b\\c\/d\n\t")", "a\"b\\c/d\n\t"},
        {R"("\u00e9")", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.json).toText(), c.text) << c.json;
    }
}

TEST(Json, FaultsNameTheirOffset) {
    struct Case {
        std::string json;
        std::size_t offset;
    };
    // Offsets count bytes from 0. An unfinished text is reported at its end, as 10 in the first
    // case, a repeated member at the opening quote of its second key, and a number out of range at
    // its first digit.
    const Case cases[] = {
        {R"({"class": )", 10},
        {R"({"a": 1, "a": 2})", 9},  // a member given twice
        {R"({"a": 1} x)", 9},
        {R"([1, 2)", 5},
        {R"([01])", 2},
        {R"([1.])", 3},
        {R"([-])", 2},
        {R"([1e999])", 1},
        {"\"a\tb\"", 2},          // a raw control character
        {"\"\xC3\"", 1},          // a cut UTF-8 sequence
        {"\"\xC0\xAF\"", 1},      // an overlong one
        {"\"\xED\xA0\x80\"", 1},  // an encoded surrogate
        {R"("\ud800")", 7},       // a high surrogate alone
        {R"("\udc00")", 7},       // a low one
        {R"("\x")", 2},
        {R"([tru])", 1},
        {"", 0},
    };
    for (const Case& c : cases) {
        try {
            parse(c.json);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.offset(), c.offset) << c.json << ": " << error.what();
        }
    }
}

TEST(Json, TurnsDownNestingBeyondAnyDefinition) {
    // The brackets balance, so depth is the only reason to refuse this text.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    EXPECT_THROW(parse(deep), ParseError);
    const std::string fine = std::string(32, '[') + std::string(32, ']');
    EXPECT_NO_THROW(parse(fine));
}

TEST(Json, DescribesValuesForMessages) {
    EXPECT_EQ(describe(parse("0.5")), "the number 0.5");
    EXPECT_EQ(describe(parse("7")), "the number 7");
    EXPECT_EQ(describe(parse(R"("16")")), "the text \"16\"");
    EXPECT_EQ(describe(parse("[]")), "a list");
    EXPECT_EQ(describe(parse("{}")), "an object");
    EXPECT_EQ(describe(Value()), "null");
    // A long text is cut after 40 characters, never inside one.
    std::string chinese = "\"";
    // Each of these characters takes three bytes in UTF-8, so the 40 that are kept fill 120 bytes;
    // a limit counted in bytes would fail here.
    for (int i = 0; i < 50; ++i) {
        chinese += "字";
    }
    chinese += "\"";
    std::string expected = "the text \"";
    for (int i = 0; i < 40; ++i) {
        expected += "字";
    }
    EXPECT_EQ(describe(parse(chinese)), expected + "\"");
}
