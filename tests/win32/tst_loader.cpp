// The window built from its definition: the program's own definition read from the resources
// this test carries like the program, and faulty definitions reported with their place.
#include "WinApi.h"
#include "application/FormLoader.h"
#include "core/Dispatch.h"
#include "core/Exception.h"
#include "widgets/ComboBox.h"
#include "widgets/Controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A digest of a picture's colours, row by row from the top (FNV-1a, a pixel at a time).
std::uint32_t pixelDigest(const TBitmap& bitmap) {
    std::uint32_t digest = 2166136261U;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            digest = (digest ^ bitmap.pixel(x, y)) * 16777619U;
        }
    }
    return digest;
}

// A form class shaped like the program's, whose handlers note what they are asked.
class TTestForm : public TForm {
public:
    TComboBox* ComboBox1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TLabel* Label1 = nullptr;

    void ComboBox1DrawItem(TWinControl*, int Index, TRect, TOwnerDrawState) {
        drawn.push_back(Index);
    }
    void ComboBox1MeasureItem(TWinControl* Control, int Index, int& Height) {
        EXPECT_EQ(Control, ComboBox1);
        measured.emplace_back(Index, Height);
    }
    void FormShow(TObject*) { ++shown; }

    static const TPublication& Published() {
        static const TPublication published =
            TPublication("TForm1")
                .Component("ComboBox1", &TTestForm::ComboBox1)
                .Component("ImageList1", &TTestForm::ImageList1)
                .Component("Image1", &TTestForm::Image1)
                .Component("Image2", &TTestForm::Image2)
                .Component("Image3", &TTestForm::Image3)
                .Component("Label1", &TTestForm::Label1)
                .Handler("ComboBox1DrawItem", &TTestForm::ComboBox1DrawItem)
                .Handler("ComboBox1MeasureItem", &TTestForm::ComboBox1MeasureItem)
                .Handler("FormShow", &TTestForm::FormShow);
        return published;
    }

    std::vector<int> drawn;
    std::vector<std::pair<int, int>> measured;
    int shown = 0;
};

TEST(Loader, BuildsTheProgramsWindowFromTheDefinitionItCarries) {
    TTestForm form;
    LoadForm(form, TTestForm::Published());
    RECT outer{};
    GetWindowRect(form.Handle(), &outer);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 107);
    EXPECT_EQ(form.Caption(), String("Form1"));
    EXPECT_EQ(form.Color(), clBtnFace);
    EXPECT_EQ(form.Font().Name, String("MS Sans Serif"));

    ASSERT_NE(form.ComboBox1, nullptr);
    EXPECT_EQ(form.ComboBox1->Style(), TComboBox::csOwnerDrawVariable);
    EXPECT_EQ(form.ComboBox1->Left(), 117);
    EXPECT_EQ(form.ComboBox1->Items().Count(), 6);
    EXPECT_EQ(form.ComboBox1->Items().Strings(5), String("6"));
    EXPECT_EQ(form.ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(form.ComboBox1->Text(), String("1"));
    // The field, then each design entry as it is added, all at the preset row height.
    const std::vector<std::pair<int, int>> measured{{-1, 16}, {0, 16}, {1, 16}, {2, 16},
                                                    {3, 16},  {4, 16}, {5, 16}};
    EXPECT_EQ(form.measured, measured);

    ASSERT_NE(form.ImageList1, nullptr);
    EXPECT_EQ(form.ImageList1->Count(), 2);
    TBitmap folder;
    form.ImageList1->GetBitmap(0, &folder);
    EXPECT_EQ(folder.Width(), 16);
    EXPECT_EQ(folder.pixel(0, 0), 0xFFFFFFU) << "row 0 is outside the folder: white";
    // The pictures' pixels as first committed, whatever form their files take.
    EXPECT_EQ(pixelDigest(folder), 0x6DFDF393U);
    TBitmap openFolder;
    form.ImageList1->GetBitmap(1, &openFolder);
    EXPECT_EQ(pixelDigest(openFolder), 0xB5AE4C15U);

    ASSERT_NE(form.Image3, nullptr);
    EXPECT_EQ(form.Image3->Picture().Bitmap().Width(), 227);
    EXPECT_EQ(form.Image3->Picture().Bitmap().Height(), 210);
    EXPECT_EQ(pixelDigest(form.Image3->Picture().Bitmap()), 0xA45C7A49U);
    EXPECT_EQ(form.Image3->Width(), 242);
    EXPECT_TRUE(form.Image1->Picture().Bitmap().Empty());
    ASSERT_NE(form.Label1, nullptr);
    EXPECT_EQ(form.Label1->Caption(), String("偶本意要做这样：——————》"));

    form.Show();
    EXPECT_EQ(form.shown, 1) << "OnShow is bound";
}

struct Fault {
    const char* what;
    std::string from;
    std::string to;
    const char* message;
};

// Each row changes one thing in a small definition and names what the error must say.
class FaultyDefinition : public ::testing::TestWithParam<Fault> {};

const char* const SmallDefinition = R"({
  "class": "TForm1", "name": "Form1",
  "properties": {"Left": 10, "Top": 10, "Width": 300, "Height": 200},
  "events": {"OnShow": "FormShow"},
  "components": [
    {"class": "TComboBox", "name": "ComboBox1",
     "properties": {"Style": "csOwnerDrawVariable"},
     "events": {"OnDrawItem": "ComboBox1DrawItem", "OnMeasureItem": "ComboBox1MeasureItem"}},
    {"class": "TImageList", "name": "ImageList1", "properties": {"Bitmap": "pictures/folders.bmp"}},
    {"class": "TImage", "name": "Image1", "properties": {}},
    {"class": "TImage", "name": "Image2", "properties": {}},
    {"class": "TImage", "name": "Image3", "properties": {"Picture": "pictures/reference.bmp"}},
    {"class": "TLabel", "name": "Label1", "properties": {}}
  ]
})";

TEST(Loader, TheSmallDefinitionLoads) {
    TTestForm form;
    LoadForm(form, TTestForm::Published(), SmallDefinition);
    EXPECT_NE(form.Label1, nullptr);
}

TEST_P(FaultyDefinition, IsReportedWithItsPlace) {
    const Fault& fault = GetParam();
    std::string definition = SmallDefinition;
    const std::size_t at = definition.find(fault.from);
    ASSERT_NE(at, std::string::npos) << fault.from;
    definition.replace(at, fault.from.size(), fault.to);
    TTestForm form;
    try {
        LoadForm(form, TTestForm::Published(), definition);
        ADD_FAILURE() << "no error for " << fault.what;
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find(fault.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loader, FaultyDefinition,
    ::testing::Values(
        Fault{"a handler the form lacks", "\"FormShow\"", "\"FormHide\"",
              "'OnShow': TForm1 has no handler void FormHide(TObject*)"},
        Fault{"a handler of another signature", "\"OnDrawItem\": \"ComboBox1DrawItem\"",
              "\"OnDrawItem\": \"ComboBox1MeasureItem\"",
              "has no handler void ComboBox1MeasureItem(TWinControl*,int,TRect,TOwnerDrawState)"},
        Fault{"a component under another name than the form's field", "\"name\": \"Label1\"",
              "\"name\": \"Label2\"", "no component for the form's field 'Label1'"},
        Fault{"a component of another class than its field", "\"class\": \"TLabel\"",
              "\"class\": \"TImage\"",
              "component 'Label1': is a TImage, but the form's field of that name is a TLabel*"},
        Fault{"a field left without a component",
              R"(,
    {"class": "TLabel", "name": "Label1", "properties": {}})",
              "", "no component for the form's field 'Label1'"},
        Fault{"a picture the program does not carry", "pictures/reference.bmp",
              "pictures/missing.bmp", "'Picture': the program carries no picture"},
        Fault{"a picture that cannot be read", "pictures/reference.bmp", "Unit2.json",
              "cannot be read"}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

}  // namespace
