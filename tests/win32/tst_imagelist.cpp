// Image lists: pictures cut from a strip with their masks, and fetched onto white.
#include "graphics/Bitmap.h"
#include "widgets/Controls.h"

#include "Objects.h"

#include <gtest/gtest.h>

namespace {

// Builds a small strip of two pictures, adds it to an image list by mask colour and compares what
// GetBitmap() returns with the strip's own pixels. The tests set the picture size before adding,
// since that size decides how the strip is cut and cannot be changed once pictures are held. Strip
// gives each opaque pixel its own colour, so a picture cut or copied at the wrong offset shows up.
constexpr TColor MaskColor = TColor::Rgb(255, 0, 255);

// Two 4 x 2 pictures side by side: the first opaque except its top-left pixel, the second
// transparent except its bottom-right one; transparent pixels have the mask colour.
struct Strip {
    Strip() {
        bitmap.SetSize(8, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool opaque = (x < 4 && (x > 0 || y > 0)) || (x == 7 && y == 1);
                // Column and row are both coded in the colour: (1, 0) gives 0x200010 and (7, 1)
                // gives 0x800020. None of these values equals the mask colour, white or black.
                bitmap.impl().pixels()[y * 8 + x] =
                    opaque ? 0x100000U * (x + 1) + 0x10U * (y + 1) : MaskColor.rgb();
            }
        }
    }
    TBitmap bitmap;
};

TEST(ImageList, GetBitmapDrawsThePictureThroughItsMaskOntoWhite) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    const Strip strip;
    list.AddMasked(&strip.bitmap, MaskColor);
    // The strip is 8 wide and a picture 4, hence two pictures.
    ASSERT_EQ(list.Count(), 2);

    TBitmap first;
    list.GetBitmap(0, &first);
    ASSERT_EQ(first.Width(), 4);
    ASSERT_EQ(first.Height(), 2);
    EXPECT_EQ(first.impl().pixel(0, 0), 0xFFFFFFU) << "masked: stays white";
    EXPECT_EQ(first.impl().pixel(1, 0), strip.bitmap.impl().pixel(1, 0));
    EXPECT_EQ(first.impl().pixel(3, 1), strip.bitmap.impl().pixel(3, 1));

    TBitmap second;
    list.GetBitmap(1, &second);
    EXPECT_EQ(second.impl().pixel(0, 0), 0xFFFFFFU);
    EXPECT_EQ(second.impl().pixel(2, 1), 0xFFFFFFU);
    // Column 3 of the second picture is column 4 + 3 = 7 of the strip.
    EXPECT_EQ(second.impl().pixel(3, 1), strip.bitmap.impl().pixel(7, 1));
}

TEST(ImageList, TheStripStaysAsItWasAndAListWithoutMaskShowsItsMaskColourBlack) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    list.SetMasked(false);
    const Strip strip;
    // Taken before the strip is added, as the reference for the comparison below.
    const TBitmap given = strip.bitmap;
    list.AddMasked(&strip.bitmap, MaskColor);
    // Five of these eight pixels, columns 0 and 4 to 7, have the mask colour, which the list
    // itself shows as black.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(strip.bitmap.impl().pixel(x, 0), given.impl().pixel(x, 0)) << x;
    }
    TBitmap first;
    list.GetBitmap(0, &first);
    EXPECT_EQ(first.impl().pixel(0, 0), 0x000000U);
    EXPECT_EQ(first.impl().pixel(1, 0), strip.bitmap.impl().pixel(1, 0));
}

TEST(ImageList, AnIndexTheListDoesNotHoldLeavesTheBitmapAsItWas) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    const Strip strip;
    list.AddMasked(&strip.bitmap, MaskColor);
    // The nearest indexes on either side of the valid 0 and 1.
    for (const int index : {-1, 2}) {
        SCOPED_TRACE(index);
        TBitmap empty;
        list.GetBitmap(index, &empty);
        EXPECT_TRUE(empty.Empty());
        // Neither resized to the pictures' 4 x 2 nor painted white.
        TBitmap held;
        held.SetSize(3, 3);
        // Index 4 in rows of three is the centre pixel, (1, 1).
        held.impl().pixels()[4] = 0x123456U;
        list.GetBitmap(index, &held);
        EXPECT_EQ(held.Width(), 3);
        EXPECT_EQ(held.Height(), 3);
        EXPECT_EQ(held.impl().pixel(1, 1), 0x123456U);
    }
    // A valid index with no bitmap to fill has to return quietly; the test passes by getting past
    // this call.
    list.GetBitmap(0, nullptr);
}

TEST(ImageList, PicturesKeepTheirSizeOnceHeld) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    const Strip strip;
    list.AddMasked(&strip.bitmap, MaskColor);
    // Each size differs from the one held, and a refused change must not drop the pictures.
    EXPECT_THROW(list.SetWidth(8), Exception);
    EXPECT_THROW(list.SetHeight(1), Exception);
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
