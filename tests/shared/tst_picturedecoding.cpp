// Pictures decoded from their files: the program's own strip, and the byte layouts that decide
// where each pixel lands.
#include "shared/PictureDecoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace shared;

namespace {

std::string resource(const char* name) {
    std::ifstream file(std::string(RESOURCES_DIR "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A 24-bit BMP of 2 x 2 pixels: rows of 6 bytes padded to 8, stored bottom-up unless the height
// is negative.
std::string smallBmp(bool topDown) {
    std::string bytes(54 + 16, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    putLittleEndian(bytes, 10, 54, 4);
    putLittleEndian(bytes, 14, 40, 4);
    putLittleEndian(bytes, 18, 2, 4);
    putLittleEndian(bytes, 22, topDown ? static_cast<std::uint32_t>(-2) : 2U, 4);
    putLittleEndian(bytes, 26, 1, 2);
    putLittleEndian(bytes, 28, 24, 2);
    // First stored row: blue, green; second: red, white (each pixel blue, green, red).
    const unsigned char rows[16] = {255, 0, 0,   0,   255, 0,   0xEE, 0xEE,
                                    0,   0, 255, 255, 255, 255, 0xEE, 0xEE};
    bytes.replace(54, 16, reinterpret_cast<const char*>(rows), 16);
    return bytes;
}

}  // namespace

TEST(PictureDecoding, TheListsStrip) {
    const PixelBuffer strip =
        DecodePicture("pictures/folders.xpm", resource("pictures/folders.xpm"));
    ASSERT_EQ(strip.width, 32);
    ASSERT_EQ(strip.height, 16);
    EXPECT_EQ(strip.at(0, 0), 0x00000000U);  // None: the mask's transparent part
    EXPECT_EQ(strip.at(2, 1), 0xFF999900U);
    EXPECT_EQ(strip.at(2, 2), 0xFFFFFFCCU);
}

TEST(PictureDecoding, TheReferencePicture) {
    const PixelBuffer picture =
        DecodePicture("pictures/reference.bmp", resource("pictures/reference.bmp"));
    EXPECT_EQ(picture.width, 227);
    EXPECT_EQ(picture.height, 210);
    EXPECT_EQ(picture.pixels.size(), 227U * 210U);
}

TEST(PictureDecoding, BmpRowsAndChannels) {
    const PixelBuffer bottomUp = DecodeBmp(smallBmp(false));
    ASSERT_EQ(bottomUp.width, 2);
    ASSERT_EQ(bottomUp.height, 2);
    EXPECT_EQ(bottomUp.at(0, 1), 0xFF0000FFU);
    EXPECT_EQ(bottomUp.at(1, 1), 0xFF00FF00U);
    EXPECT_EQ(bottomUp.at(0, 0), 0xFFFF0000U);
    EXPECT_EQ(bottomUp.at(1, 0), 0xFFFFFFFFU);
    const PixelBuffer topDown = DecodeBmp(smallBmp(true));
    ASSERT_EQ(topDown.height, 2);
    EXPECT_EQ(topDown.at(0, 0), 0xFF0000FFU);
    EXPECT_EQ(topDown.at(1, 1), 0xFFFFFFFFU);
}

TEST(PictureDecoding, FaultyFilesGiveNothing) {
    std::string truncated = smallBmp(false);
    truncated.resize(truncated.size() - 1);
    std::string eightBit = smallBmp(false);
    putLittleEndian(eightBit, 28, 8, 2);
    std::string compressed = smallBmp(false);
    putLittleEndian(compressed, 30, 1, 4);
    std::string huge = smallBmp(false);
    putLittleEndian(huge, 18, 100000, 4);
    // Offsets whose sums with the pixels' size or the header's would wrap in 32 bits.
    std::string pixelsPastTheEnd = smallBmp(false);
    putLittleEndian(pixelsPastTheEnd, 10, 0xFFFFFFF0U, 4);
    std::string headerPastTheEnd = smallBmp(false);
    putLittleEndian(headerPastTheEnd, 14, 0xFFFFFFF8U, 4);
    for (const std::string& bmp : {truncated, eightBit, compressed, huge, pixelsPastTheEnd,
                                   headerPastTheEnd, std::string("BM")}) {
        EXPECT_TRUE(DecodeBmp(bmp).empty());
    }
    const char* xpms[] = {
        R"("2 1 1 1", "a c #000000", "ab")",             // a pixel of no colour
        R"("2 1 1 1", "a c #000000", "a")",              // a short row
        R"("2 2 1 1", "a c #000000", "aa")",             // a missing row
        R"("1 1 1 1", "a c red", "a")",                  // a colour by name
        R"("1 1 2 1", "a c None", "a c #FFFFFF", "a")",  // a character given twice
        R"("0 1 1 1", "a c None", "")",
        R"("1 1 1 3", "abc c None", "abc")",
        R"("1 1 1 1", "a c None", "a)",
    };
    for (const char* xpm : xpms) {
        EXPECT_TRUE(DecodeXpm(xpm).empty()) << xpm;
    }
    EXPECT_TRUE(DecodePicture("pictures/icon.png", resource("pictures/mainicon.png")).empty());
}
