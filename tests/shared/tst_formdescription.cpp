// The window definition read into a description: the program's own definition as the layers
// receive it, and faults the reader finds before any layer builds anything.
#include "shared/FormDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace shared;

namespace {

// Binary mode keeps the bytes as they are on disk, so that offsets and UTF-8 texts reach the
// reader unchanged. A file that does not open gives an empty text, which the reader turns down.
std::string realDefinition() {
    std::ifstream file(RESOURCES_DIR "/Unit2.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives the reader's message, or "accepted" when it finds no fault; that word contains none of the
// expected fragments, so a wrongly accepted definition fails its case. Only DefinitionError is
// caught: another exception escapes and fails the test.
std::string faultOf(const std::string& json) {
    try {
        ReadFormDescription(json, "TForm1");
    } catch (const DefinitionError& error) {
        return error.what();
    }
    return "accepted";
}

}  // namespace

TEST(FormDescription, ReadsTheProgramsDefinition) {
    const FormDescription form = ReadFormDescription(realDefinition(), "TForm1");
    EXPECT_EQ(form.name, "Form1");
    // The design resolution has a field of its own, which is why PixelsPerInch is expected to be
    // missing from the settings further down.
    EXPECT_EQ(form.designPpi, 96);
    // Ends the test here when the setting is missing, before the next line dereferences the
    // pointer.
    ASSERT_NE(form.find("Left"), nullptr);
    EXPECT_EQ(form.find("Left")->integer(), 192);
    // Compares the whole value, so a setting that holds another type fails as well as one that
    // holds another colour.
    EXPECT_EQ(form.find("Color")->value, SettingValue(clBtnFace));
    EXPECT_EQ(form.find("PixelsPerInch"), nullptr);
    const auto& font = std::get<FontSetting>(form.find("Font")->value);
    EXPECT_EQ(font.name, "MS Sans Serif");
    // The height is optional, and an empty one does not equal -11 either. By Windows' convention a
    // negative height measures the characters without their leading: 11 pixels at 96 per inch are
    // 11 * 72 / 96 = 8.25 points.
    EXPECT_EQ(font.height, -11);
    EXPECT_EQ(font.charset, 1);
    // Stops before the lines below index an empty list.
    ASSERT_EQ(form.events.size(), 1U);
    EXPECT_EQ(form.events[0].info->kind, EventKind::Notify);
    EXPECT_EQ(form.events[0].handler, "FormShow");

    // Class and name are joined so that one comparison covers the kinds, the names and their
    // order, and a failure prints them all.
    std::vector<std::string> order;
    for (const ComponentDescription& component : form.components) {
        order.push_back(std::string(component.info->name) + " " + component.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"TImage Image1", "TImage Image2", "TImage Image3",
                                               "TLabel Label1", "TComboBox ComboBox1",
                                               "TImageList ImageList1"}));
    // Components are picked by their place in the order just compared: 3 is the label, 4 the combo
    // box and 5 the image list.
    const ComponentDescription& list = form.components[4];
    // A choice is held as its index among the names the setting allows, not as the name itself.
    EXPECT_EQ(list.find("Style")->integer(), 1);  // csOwnerDrawVariable
    // These six entries are the definition's own; FormShow later clears them and adds ten of its
    // own.
    EXPECT_EQ(std::get<std::vector<std::string>>(list.find("Items")->value).size(), 6U);
    EXPECT_EQ(form.components[3].find("Caption")->text(), "偶本意要做这样：——————》");
    // The picture comes as the text of a path, not as image data.
    EXPECT_EQ(form.components[5].find("Bitmap")->text(), "pictures/folders.bmp");
    ASSERT_EQ(list.events.size(), 2U);
    // Each event pairs a kind with the name of a handler, here one that TForm1 publishes under the
    // same name.
    EXPECT_EQ(list.events[1].info->kind, EventKind::MeasureItem);
    EXPECT_EQ(list.events[1].handler, "ComboBox1MeasureItem");
}

// Settings come in the order the class applies them, whatever order the definition writes them
// in: a list's entries before the selection among them.
TEST(FormDescription, SettingsInTheClassesOrder) {
    // The definition writes ItemIndex, Text, Items, Top; the reader has to give back Top, Items,
    // ItemIndex, Text.
    const FormDescription form = ReadFormDescription(R"({
        "class": "TForm1", "name": "Form1", "properties": {},
        "components": [{"class": "TComboBox", "name": "List", "properties":
            {"ItemIndex": 1, "Text": "b", "Items": ["a", "b"], "Top": 5}}]})",
                                                     "TForm1");
    std::vector<std::string_view> names;
    for (const Setting& setting : form.components[0].settings) {
        names.push_back(setting.name());
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"Top", "Items", "ItemIndex", "Text"}));
    // The first setting is Top after the sorting, although it was written last. A component's path
    // goes straight from its name to the setting, while the form's own settings have 'properties'
    // in between.
    EXPECT_EQ(form.components[0].settings[0].where.text(),
              "window definition of TForm1, component 'List', 'Top'");
}

TEST(FormDescription, FaultsNameTheirPlace) {
    // Leaves the object open: each case that starts with it adds its members and the closing
    // brace.
    const std::string head = R"({"class": "TForm1", "name": "Form1", )";
    struct Case {
        std::string json;
        // A part of the message, looked for anywhere in it; cases that begin with "window
        // definition of TForm1" also pin down the path from its start.
        const char* fault;
    };
    // Numbers are not rounded to fit: 2.9999999 is turned down and quoted as written, while 1e300,
    // which takes 301 digits to write out, is told by its length alone. Top at -100001 lies one
    // past the limit. A key left out reads as null, as for the component without a class; the last
    // case is written in full because the shared head already names a class.
    const Case cases[] = {
        {head + R"("properties": {"Left": 1, "Left": 2}})",
         "window definition of TForm1, 'properties', 'Left': given a second time"},
        {head + R"("properties": {"Font": {"Height": 8, "Name": "a", "Height": 9}}})",
         "'properties', 'Font', 'Height': given a second time"},
        {head + R"("properties": {}, "events": {"OnShow": "A", "OnShow": "B"}})",
         "window definition of TForm1, 'OnShow': given a second time"},
        {head + R"("properties": {"Left": 1.5}})",
         "'properties', 'Left': expected a whole number, found the number 1.5"},
        {head + R"("properties": {"Left": -0.0000012}})",
         "'properties', 'Left': expected a whole number, found the number -0.0000012"},
        {head + R"("properties": {"Left": 2.9999999}})",
         "'properties', 'Left': expected a whole number, found the number 2.9999999"},
        {head + R"("properties": {"Left": 1e300}})",
         "'properties', 'Left': expected a whole number, found a number of more than 15 digits"},
        {head + R"("properties": {"PixelsPerInch": 2000}})",
         "window definition of TForm1, 'properties': design resolution 2000 ppi is out of range"},
        {head + R"("properties": {"TextHeight": "13"}})",
         "window definition of TForm1, 'properties', 'TextHeight': expected a whole number, "
         "found the text \"13\""},
        {head + R"("properties": {"Font": {"Height": 0}}})",
         "'properties', 'Font', 'Height': a font height must be between -1000 and 1000 and not 0"},
        {head + R"("properties": {"Font": {"Style": ["fsBlink"]}}})",
         "'Font', 'Style': unknown font style the text \"fsBlink\""},
        {head + R"("properties": {}, "components": {}})",
         "'components': expected a list, found an object"},
        {head + R"("properties": {}, "components": [{"class": "TImageList", "name": "L",
                   "properties": {"Left": 3}}]})",
         "component 'L', 'Left': TImageList has no such setting"},
        {head + R"("properties": {}, "components": [{"class": "TImageList", "name": "L",
                   "properties": {"Masked": 1}}]})",
         "component 'L', 'Masked': expected true or false, found the number 1"},
        {head + R"("properties": {"Top": -100001}})",
         "'properties', 'Top': a position must be between -100000 and 100000"},
        {head + R"("properties": {}, "components": [{"class": "TComboBox", "name": "C",
                   "properties": {"ItemHeight": 1000000000}}]})",
         "component 'C', 'ItemHeight': a length must be between 0 and 100000"},
        {head + R"("properties": {}, "components": [{"class": "TComboBox", "name": "C",
                   "properties": {"Items": ["a", 2]}}]})",
         "component 'C', 'Items': expected a text, found the number 2"},
        {head + R"("properties": {}, "components": [{"name": "C"}]})",
         "component 'C', 'class': expected a text, found null"},
        {head + R"("properties": {}, "components": [7]})",
         "'components': expected an object, found the number 7"},
        {R"({"name": "Form1", "properties": {}})", "it describes null, not TForm1"},
    };
    for (const Case& c : cases) {
        const std::string fault = faultOf(c.json);
        // Prints the actual message on failure, or "accepted" if the reader found nothing wrong.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

// Where the text is no JSON at all, the message says where the reader stopped: the byte, and the
// line and column an editor shows (in characters, so that a line of Chinese counts right).
TEST(FormDescription, TextsThatAreNotJsonNameWhereTheReaderStopped) {
    struct Case {
        std::string json;
        // Where the fragment ends after the offset, its trailing space matters: "at offset 2 "
        // does not match an offset of 20.
        const char* fault;
    };
    const Case cases[] = {
        {R"({"class": )", "at offset 10 (line 1, column 11): "},
        {R"({"a": 1} x)", "at offset 9 (line 1, column 10): "},
        {"{\n  \"a\": [1, 2", "at offset 14 (line 2, column 13): "},
        {"{\"字字\": 1 2}", "at offset 13 (line 1, column 10): "},
        {R"([01])", "at offset 2 "},
        {R"([1.])", "at offset 3 "},
        {R"([-])", "at offset 2 "},
        {"\"a\tb\"", "at offset 2 "},          // a raw control character
        {"\"\xC3\"", "at offset 1 "},          // a cut UTF-8 sequence
        {"\"\xC0\xAF\"", "at offset 1 "},      // an overlong one
        {"\"\xED\xA0\x80\"", "at offset 1 "},  // an encoded surrogate
        {R"("\ud800")", "at offset 1 (line 1, column 2): an escaped surrogate without its pair"},
        // A low surrogate alone is found once the text is read: the place is its end.
        {R"("\udc00")", "at offset 8 (line 1, column 9): an escaped surrogate without its pair"},
        {R"(["a\udc00b"])", "at offset 11 "},
        {R"("\x")", "at offset 1 "},
        {R"([tru])", "at offset 4 "},
        {"", "at offset 0 (line 1, column 1): no value"},
        {R"({"Left": 1e999})", "at offset 9 (line 1, column 10): a number too large"},
        // Exponents beyond any double's, which the reader's own arithmetic would overflow.
        {R"({"Left": 0.0000000001e-2147483639})",
         "at offset 9 (line 1, column 10): a number's exponent of more than four digits"},
        {R"([1e+00000000000000000000000000000000001, 2e-12345])", "at offset 41 "},
        {std::string("{} \0 x", 6), "at offset 3 (line 1, column 4): a NUL byte"},
    };
    for (const Case& c : cases) {
        const std::string fault = faultOf(c.json);
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix; the fragment may then stand anywhere after it.
        EXPECT_EQ(fault.rfind("window definition of TForm1: not valid JSON", 0), 0U) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.json << ": " << fault;
    }
}

// Texts are UTF-8 whichever way the definition writes them, and whole numbers may be written as
// decimals.
TEST(FormDescription, ReadsTextsAndNumbersAsWritten) {
    struct Case {
        // The JSON text with its quotes and escapes, pasted into the definition as it stands.
        const char* caption;
        // The UTF-8 bytes expected once the escapes are resolved.
        const char* text;
    };
    // Raw and escaped spellings of the same characters must give the same bytes. The pair d83d,
    // de00 combines to 10000 + 3d * 400 + 200 = 1f600 in hexadecimal, which takes four bytes in
    // UTF-8.
    const Case cases[] = {
        {R"("宋体")", "宋体"},
        {R"("\u5b8b\u4f53")", "宋体"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("a\"b\\c\/d\n\t")", "a\"b\\c/d\n\t"},
    };
    for (const Case& c : cases) {
        // The three numbers are whole despite their spelling: 25000e-00003 is 25000 / 1000 = 25.
        // Its exponent has five digits, but leading zeros do not count towards the limit of four.
        const FormDescription form = ReadFormDescription(
            std::string(R"({"class": "TForm1", "name": "Form1", "properties": {"Caption": )") +
                c.caption + R"(, "Left": 2.0, "Top": 1e2, "Width": 25000e-00003}})",
            "TForm1");
        EXPECT_EQ(form.find("Caption")->text(), c.text) << c.caption;
        EXPECT_EQ(form.find("Left")->integer(), 2);
        EXPECT_EQ(form.find("Top")->integer(), 100);
        EXPECT_EQ(form.find("Width")->integer(), 25);
    }
}

// The reader keeps no stack of its own for nesting: a text nested far deeper than any definition
// is turned down for what it is, not by running out of stack.
TEST(FormDescription, DeepNestingIsTurnedDownForWhatItIs) {
    // The brackets balance, so this is valid JSON and the only fault left is that the top is a
    // list; a syntax error here would mean the reader gave up on the depth.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(faultOf(deep), "window definition of TForm1: expected an object at the top");
    // The same list as a setting's value: the reader has to get through all of it and still name
    // the setting that holds it.
    const std::string deepInside =
        R"({"class": "TForm1", "name": "Form1", "properties": {"Left": )" + deep + "}}";
    EXPECT_NE(faultOf(deepInside).find("'Left': expected a whole number, found a list"),
              std::string::npos);
}

// Asks only which class a text describes. Unlike ReadFormDescription, it answers the three
// unusable texts below with an empty result; an exception would fail the test.
TEST(FormDescription, DescribedClassFindsADefinitionAmongSeveral) {
    EXPECT_EQ(DescribedClass(realDefinition()), "TForm1");
    EXPECT_EQ(DescribedClass(R"({"class": 1})"), std::nullopt);
    EXPECT_EQ(DescribedClass(R"(["TForm1"])"), std::nullopt);
    // The class name is complete but the object is never closed, so the text as a whole has to be
    // valid before its class counts.
    EXPECT_EQ(DescribedClass(R"({"class": "TForm1")"), std::nullopt);
}
