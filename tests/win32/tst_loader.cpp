// The program's own window built from its definition: the definition read from the resources
// this test carries like the program, and faulty definitions, each one change to the program's
// own, reported with their place.
#include "Objects.h"
#include "Unit2.h"
#include "WinApi.h"
#include "definition/Resources.h"
#include "graphics/Bitmap.h"
#include "shared/FormLoader.h"
#include "widgets/ComboBox.h"
#include "widgets/Form.h"

#include "../support/DefinitionFaults.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// A digest of a picture's colours, row by row from the top (FNV-1a, a pixel at a time).
std::uint32_t pixelDigest(const TBitmap& bitmap) {
    std::uint32_t digest = 2166136261U;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            digest = (digest ^ bitmap.impl().pixel(x, y)) * 16777619U;
        }
    }
    return digest;
}

TEST(Loader, BuildsTheProgramsWindowFromTheDefinitionItCarries) {
    ListReady = false;  // as at the program's start
    TForm1 form;
    LoadForm(form, TForm1::Published());
    RECT outer{};
    GetWindowRect(form.impl().Handle(), &outer);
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
    // The design entries are measured as they are added, before the list is ready: at the
    // preset row height.
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(SendMessageW(form.ComboBox1->impl().Handle(), CB_GETITEMHEIGHT,
                               static_cast<WPARAM>(index), 0),
                  16)
            << index;
    }

    ASSERT_NE(form.ImageList1, nullptr);
    EXPECT_EQ(form.ImageList1->Count(), 2);
    TBitmap folder;
    form.ImageList1->GetBitmap(0, &folder);
    EXPECT_EQ(folder.Width(), 16);
    EXPECT_EQ(folder.impl().pixel(0, 0), 0xFFFFFFU) << "row 0 is outside the folder: white";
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

    // OnShow is bound to the program's handler, which fills the list and the image boxes.
    form.Show();
    EXPECT_TRUE(ListReady);
    EXPECT_EQ(form.ComboBox1->Items().Count(), 10);
    EXPECT_EQ(form.ComboBox1->Items().Strings(9), String("9"));
    EXPECT_EQ(form.Image1->Picture().Bitmap().Width(), 16);
    EXPECT_EQ(form.Image2->Picture().Bitmap().Width(), 16);
    // And the list's events to its handlers: an entry measures its picture's height and more.
    ASSERT_TRUE(form.ComboBox1->OnMeasureItem);
    int height = 16;
    form.ComboBox1->OnMeasureItem(form.ComboBox1, 0, height);
    EXPECT_EQ(height, 16 + 28);
    EXPECT_TRUE(form.ComboBox1->OnDrawItem);
}

// Each row makes one change to the program's own definition and names what the error must say.
class FaultyDefinition : public ::testing::TestWithParam<DefinitionFault> {};

std::string programsDefinition() {
    const std::optional<std::string_view> text = Resources::Find("Unit2.json");
    if (!text) {
        ADD_FAILURE() << "the test carries no Unit2.json";
        return {};
    }
    return std::string(*text);
}

TEST_P(FaultyDefinition, IsReportedWithItsPlace) {
    const DefinitionFault& fault = GetParam();
    std::string definition = programsDefinition();
    const std::string from(fault.from);
    const std::size_t at = definition.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    definition.replace(at, from.size(), fault.to);
    ListReady = false;
    TForm1 form;
    try {
        LoadForm(form, TForm1::Published(), definition);
        ADD_FAILURE() << "no error for " << fault.what;
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find(fault.message), std::string::npos) << error.what();
    }
}

// The name of a row's test: what it changes, in letters and digits.
std::string faultName(const ::testing::TestParamInfo<DefinitionFault>& info) {
    std::string name;
    for (const char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Loader, FaultyDefinition, ::testing::ValuesIn(DefinitionFaults),
                         faultName);

// What Windows' own reading of the pictures says, beside the faults both platforms share.
const DefinitionFault PictureFaults[] = {
    {"a picture the program does not carry", "pictures/reference.bmp", "pictures/missing.bmp",
     "'Picture': the program carries no picture"},
    {"a picture that cannot be read", "pictures/reference.bmp", "Unit2.json", "cannot be read"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, FaultyDefinition, ::testing::ValuesIn(PictureFaults), faultName);

}  // namespace
