// Pictures decoded from the bytes of their files into plain pixels, for either layer to make its
// own bitmaps of: the image list's strip (XPM, whose transparent pixels make its mask) and the
// reference picture (an uncompressed 24-bit BMP).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace shared {

// Rows from the top, each width pixels of 0xAARRGGBB; alpha is 0 (transparent) or 255.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return width == 0 || height == 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Pictures larger than this either way are turned down as faulty.
inline constexpr int LargestPictureSide = 4096;

// An XPM image with one or two characters a pixel and colours given as #rrggbb or None.
PixelBuffer DecodeXpm(std::string_view file);
// A Windows bitmap of 24 bits a pixel, uncompressed, bottom-up or top-down.
PixelBuffer DecodeBmp(std::string_view file);
// By the suffix of the file's name ("xpm", "bmp"). Each gives an empty buffer for a file it
// cannot read.
PixelBuffer DecodePicture(std::string_view fileName, std::string_view file);

}  // namespace shared
