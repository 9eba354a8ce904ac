// Image lists: pictures cut from a strip with their masks, and fetched onto white.
#include "graphics/Bitmap.h"
#include "widgets/Controls.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

namespace {

// Two 4 x 2 pictures side by side: the first opaque except its top-left pixel, the second
// transparent except its bottom-right one.
struct Strip {
    Strip() {
        bitmap.SetSize(8, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 8; ++x) {
                bitmap.pixels()[y * 8 + x] = 0x100000U * (x + 1) + 0x10U * (y + 1);
                opaque[static_cast<std::size_t>(y * 8 + x)] = x < 4 ? 1 : 0;
            }
        }
        opaque[0] = 0;
        opaque[15] = 1;
    }
    TBitmap bitmap;
    std::vector<std::uint8_t> opaque = std::vector<std::uint8_t>(16);
};

TEST(ImageList, GetBitmapDrawsThePictureThroughItsMaskOntoWhite) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    const Strip strip;
    list.setStrip(strip.bitmap, strip.opaque);
    ASSERT_EQ(list.Count(), 2);

    TBitmap first;
    list.GetBitmap(0, &first);
    ASSERT_EQ(first.Width(), 4);
    ASSERT_EQ(first.Height(), 2);
    EXPECT_EQ(first.pixel(0, 0), 0xFFFFFFU) << "masked: stays white";
    EXPECT_EQ(first.pixel(1, 0), strip.bitmap.pixel(1, 0));
    EXPECT_EQ(first.pixel(3, 1), strip.bitmap.pixel(3, 1));

    TBitmap second;
    list.GetBitmap(1, &second);
    EXPECT_EQ(second.pixel(0, 0), 0xFFFFFFU);
    EXPECT_EQ(second.pixel(2, 1), 0xFFFFFFU);
    EXPECT_EQ(second.pixel(3, 1), strip.bitmap.pixel(7, 1));
}

TEST(ImageList, AnIndexTheListDoesNotHoldLeavesTheBitmapAsItWas) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    const Strip strip;
    list.setStrip(strip.bitmap, strip.opaque);
    for (const int index : {-1, 2}) {
        SCOPED_TRACE(index);
        TBitmap empty;
        list.GetBitmap(index, &empty);
        EXPECT_TRUE(empty.Empty());
        // Neither resized to the pictures' 4 x 2 nor painted white.
        TBitmap held;
        held.SetSize(3, 3);
        held.pixels()[4] = 0x123456U;
        list.GetBitmap(index, &held);
        EXPECT_EQ(held.Width(), 3);
        EXPECT_EQ(held.Height(), 3);
        EXPECT_EQ(held.pixel(1, 1), 0x123456U);
    }
    list.GetBitmap(0, nullptr);
}

TEST(ImageList, PicturesKeepTheirSizeOnceHeld) {
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    const Strip strip;
    list.setStrip(strip.bitmap, strip.opaque);
    EXPECT_THROW(list.SetWidth(8), Exception);
    EXPECT_THROW(list.SetHeight(1), Exception);
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
