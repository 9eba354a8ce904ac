/*
 * Decodes XPM and BMP pictures held in memory into a PixelBuffer of 32-bit pixels: alpha in the
 * top byte, then red, green and blue, with the top row first. DecodePicture picks the decoder by
 * the file name's suffix. DecodeXpm works on the file's quoted strings, which are a header, then
 * the colours, then the rows; DecodeBmp reads fields at fixed offsets. Both check the sizes
 * against the file before they make room for pixels, and whatever they do not accept gives an
 * empty PixelBuffer instead of an exception.
 */
#include "shared/PictureDecoding.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string>

namespace shared {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000U;

// The quoted strings of an XPM file in order; comments and everything between them skipped.
std::vector<std::string_view> xpmStrings(std::string_view file) {
    std::vector<std::string_view> strings;
    std::size_t at = 0;
    while (at < file.size()) {
        if (file.compare(at, 2, "/*") == 0) {
            const std::size_t end = file.find("*/", at + 2);
            if (end == std::string_view::npos) {
                // A comment or string left open gives no strings at all, which DecodeXpm takes as
                // a refusal.
                return {};
            }
            at = end + 2;
        } else if (file[at] == '"') {
            const std::size_t end = file.find('"', at + 1);
            if (end == std::string_view::npos) {
                return {};
            }
            strings.push_back(file.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            ++at;
        }
    }
    return strings;
}

// A run of blanks separates like a single one, so no word is empty: " 16 16  2 1" gives four.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') {
            ++at;
        }
        if (at > start) {
            result.push_back(text.substr(start, at - start));
        }
    }
    return result;
}

// The whole text must be the number: "16x" is refused because the conversion stops at the x. A
// minus sign is accepted, so callers check the range.
bool readInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Setting bit 0x20 turns 'N' (0x4E) into 'n' (0x6E), which is exact as long as one side holds
    // only letters. The sizes are compared first because std::equal reads as many characters of b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// "#rrggbb" or "None"; false for any other colour.
bool xpmColor(std::string_view text, std::uint32_t& pixel) {
    if (equalsIgnoringCase(text, "None")) {
        // Alpha 0, fully transparent.
        pixel = 0;
        return true;
    }
    unsigned rgb = 0;
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    // Six hexadecimal digits have the pixel's own order: "#112233" gives 0xFF112233 once the alpha
    // is added.
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (error != std::errc() || end != text.data() + 7) {
        return false;
    }
    pixel = Opaque | rgb;
    return true;
}

// Starts from the last byte, which is the highest: 10 02 00 00 gives 0x210. Nothing is checked
// here; the caller makes sure that the bytes lie within the file, and asks for four at most.
std::uint32_t littleEndian(std::string_view file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

}  // namespace

PixelBuffer DecodeXpm(std::string_view file) {
    const std::vector<std::string_view> strings = xpmStrings(file);
    if (strings.empty()) {
        return {};
    }
    const std::vector<std::string_view> header = words(strings[0]);
    int width = 0;
    int height = 0;
    int colors = 0;
    int perPixel = 0;
    // The order matters: the word count comes before the indexing, and the signs before the casts
    // to size_t. The exact number of strings keeps every index below in range: 16 rows and 2
    // colours need 19. Header words after the fourth are ignored.
    if (header.size() < 4 || !readInt(header[0], width) || !readInt(header[1], height) ||
        !readInt(header[2], colors) || !readInt(header[3], perPixel) || width <= 0 || height <= 0 ||
        width > LargestPictureSide || height > LargestPictureSide || colors <= 0 || perPixel < 1 ||
        perPixel > 2 ||
        strings.size() != 1 + static_cast<std::size_t>(colors) + static_cast<std::size_t>(height)) {
        return {};
    }
    const auto size = static_cast<std::size_t>(perPixel);
    // The keys are views into the file, one or two characters long, as the header says.
    std::map<std::string_view, std::uint32_t> palette;
    for (int i = 0; i < colors; ++i) {
        const std::string_view line = strings[1 + static_cast<std::size_t>(i)];
        if (line.size() <= size) {
            return {};
        }
        // After the pixel's characters: pairs of a context and a colour; the colour display's is
        // the one used.
        const std::vector<std::string_view> parts = words(line.substr(size));
        std::uint32_t pixel = 0;
        bool found = false;
        // In "m white c #000000" the second pair is the one taken. A last word without a partner
        // is passed over.
        for (std::size_t p = 0; p + 1 < parts.size(); p += 2) {
            if (parts[p] == "c") {
                found = xpmColor(parts[p + 1], pixel);
                break;
            }
        }
        // A colour missing or unreadable, or a key given twice, refuses the whole picture.
        if (!found || !palette.emplace(line.substr(0, size), pixel).second) {
            return {};
        }
    }
    PixelBuffer picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::string_view row = strings[1 + static_cast<std::size_t>(colors + y)];
        // Counted in characters, not pixels: 16 pixels of two characters each need 32.
        if (row.size() != static_cast<std::size_t>(width) * size) {
            return {};
        }
        for (int x = 0; x < width; ++x) {
            const auto found = palette.find(row.substr(static_cast<std::size_t>(x) * size, size));
            if (found == palette.end()) {
                return {};
            }
            picture.pixels.push_back(found->second);
        }
    }
    return picture;
}

PixelBuffer DecodeBmp(std::string_view file) {
    // The file header (14 bytes) and at least the 40 bytes of the information header.
    constexpr std::size_t FileHeader = 14;
    constexpr std::size_t InfoHeader = 40;
    // Tested before anything is read, since the fields below lie within these first 54 bytes.
    if (file.size() < FileHeader + InfoHeader || file.substr(0, 2) != "BM") {
        return {};
    }
    const std::uint32_t pixelsAt = littleEndian(file, 10, 4);
    const std::uint32_t infoSize = littleEndian(file, 14, 4);
    const auto width = static_cast<std::int32_t>(littleEndian(file, 18, 4));
    const auto rawHeight = static_cast<std::int32_t>(littleEndian(file, 22, 4));
    const std::uint32_t planes = littleEndian(file, 26, 2);
    const std::uint32_t bits = littleEndian(file, 28, 2);
    const std::uint32_t compression = littleEndian(file, 30, 4);
    const bool topDown = rawHeight < 0;
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart in 32 bits. A negative height means that the top row is stored first.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (infoSize < InfoHeader || planes != 1 || bits != 24 || compression != 0 || width <= 0 ||
        height <= 0 || width > LargestPictureSide || height > LargestPictureSide) {
        return {};
    }
    // Rows of three bytes a pixel (blue, green, red), each padded to four bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // Checked without sums that could wrap where size_t has 32 bits: the header's offsets are
    // the file's to choose.
    const auto rows = static_cast<std::size_t>(height);
    // Each test makes the next one's arithmetic valid: the division shows that stride * rows
    // cannot wrap, and pixelsAt is within the file before it is subtracted. For 5 by 3 pixels the
    // stride is 16, so with pixels at 54 the file needs 102 bytes.
    if (infoSize > file.size() || pixelsAt < FileHeader + infoSize || pixelsAt > file.size() ||
        stride > file.size() / rows || stride * rows > file.size() - pixelsAt) {
        return {};
    }
    PixelBuffer picture{width, static_cast<int>(height), {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < picture.height; ++y) {
        // Of three rows stored bottom first, picture row 0 is stored row 2.
        const int stored = topDown ? y : picture.height - 1 - y;
        const std::size_t row = pixelsAt + static_cast<std::size_t>(stored) * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            // Blue, green, red read lowest byte first come out in the pixel's order: 33 22 11
            // gives 0x112233.
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = Opaque | littleEndian(file, at, 3);
        }
    }
    return picture;
}

// The suffix is what follows the last dot, compared with its case, so "a.BMP" is not decoded;
// neither is a name without a dot.
PixelBuffer DecodePicture(std::string_view fileName, std::string_view file) {
    const std::size_t dot = fileName.rfind('.');
    const std::string_view suffix =
        dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);
    if (suffix == "xpm") {
        return DecodeXpm(file);
    }
    if (suffix == "bmp") {
        return DecodeBmp(file);
    }
    return {};
}

}  // namespace shared
