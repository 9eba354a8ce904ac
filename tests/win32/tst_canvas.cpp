// The canvas over a device context: what each drawing operation leaves in the pixels.
#include "Surface.h"

#include "Geometry.h"
#include "Objects.h"
#include "graphics/Fonts.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Draws through a canvas bound to an in-memory bitmap and reads single pixels back, inside each
// shape and just past its edges. Surface fills the bitmap and binds the canvas before a test
// draws, so a pixel that still has the fill colour was not touched. The font tests at the end need
// no surface: they check the description handed to Windows and the conversion between points and
// pixels. Grey has to equal Surface's default fill, or the checks for untouched pixels would fail.
constexpr std::uint32_t Grey = 0x808080U;
constexpr std::uint32_t Red = 0xFF0000U;
constexpr std::uint32_t Green = 0x00FF00U;
constexpr std::uint32_t Blue = 0x0000FFU;

TEST(Canvas, FillRectPaintsTheRectangleInTheBrushColourAndNothingElse) {
    Surface surface(10, 10);
    surface.canvas.Brush.Color = clWindow;
    // Right and bottom are exclusive: {2, 3, 6, 8} covers columns 2 to 5 and rows 3 to 7.
    surface.canvas.FillRect({2, 3, 6, 8});
    const std::uint32_t window = ColorRgb(clWindow);
    EXPECT_EQ(surface.at(2, 3), window);
    EXPECT_EQ(surface.at(5, 7), window);
    EXPECT_EQ(surface.at(6, 7), Grey) << "the right edge lies outside";
    EXPECT_EQ(surface.at(5, 8), Grey) << "the bottom edge lies outside";
    EXPECT_EQ(surface.at(1, 3), Grey);
}

TEST(Canvas, SystemColoursAreTheSchemes) {
    // ColorRef gives the byte order of GDI, with red lowest, while ColorRgb gives the 0xrrggbb
    // order in which the pixels are read back.
    EXPECT_EQ(ColorRef(clHighlight), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ColorRef(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorRgb(clBlue), Blue);
}

TEST(Canvas, BrushCopyPaintsTheKeyColourInTheBrushAndCopiesTheRestUnscaled) {
    TBitmap picture;
    picture.SetSize(3, 2);
    // Row by row, three to a row: the second Red is picture pixel (1, 1), which lands at (4 + 1, 5
    // + 1) = (5, 6) on the surface.
    const std::uint32_t pixels[] = {Red, Green, 0x123456U, Blue, Red, 0xFEFFFFU};
    std::copy(std::begin(pixels), std::end(pixels), picture.impl().pixels());

    Surface surface(8, 8);
    // A brush colour found neither in the picture nor in the fill, so a key pixel that was painted
    // differs from one copied or skipped.
    surface.canvas.Brush.Color = TColor::Rgb(0, 0, 0x40);
    surface.canvas.BrushCopy(Bounds(4, 5, 3, 2), &picture, Bounds(0, 0, 3, 2), clRed);
    EXPECT_EQ(surface.at(4, 5), 0x000040U) << "key colour";
    EXPECT_EQ(surface.at(5, 5), Green);
    EXPECT_EQ(surface.at(6, 5), 0x123456U);
    EXPECT_EQ(surface.at(4, 6), Blue);
    EXPECT_EQ(surface.at(5, 6), 0x000040U) << "key colour";
    EXPECT_EQ(surface.at(6, 6), 0xFEFFFFU) << "a near-red or near-white pixel is not the key";
    EXPECT_EQ(surface.at(7, 5), Grey);
    EXPECT_EQ(surface.at(3, 5), Grey);
    EXPECT_EQ(surface.at(4, 7), Grey);
}

TEST(Canvas, BrushCopyOfAPartOrOfNothing) {
    TBitmap picture;
    picture.SetSize(4, 1);
    const std::uint32_t pixels[] = {Red, Green, Blue, 0x111111U};
    std::copy(std::begin(pixels), std::end(pixels), picture.impl().pixels());
    Surface surface(4, 1);
    // The source starts at column 1, so the key-coloured pixel 0 stays out and Green and Blue move
    // to columns 0 and 1.
    surface.canvas.BrushCopy(Bounds(0, 0, 2, 1), &picture, Bounds(1, 0, 2, 1), clRed);
    EXPECT_EQ(surface.at(0, 0), Green);
    EXPECT_EQ(surface.at(1, 0), Blue);
    EXPECT_EQ(surface.at(2, 0), Grey);

    const TBitmap empty;
    // A bitmap that was never given a size, with empty rectangles, has to be accepted without an
    // exception and paint nothing.
    surface.canvas.BrushCopy(Bounds(2, 0, 0, 0), &empty, Bounds(0, 0, 0, 0), clRed);
    EXPECT_EQ(surface.at(2, 0), Grey);
}

TEST(Canvas, RectangleOutlinesWithThePenFillsWithTheBrushAndLeavesTheLastColumnAndRow) {
    Surface surface(10, 10);
    surface.canvas.Pen.Color = clRed;
    surface.canvas.Brush.Color = clBlue;
    // The outline runs along columns 1 and 5 and rows 2 and 7, which leaves columns 2 to 4 and
    // rows 3 to 6 to the brush.
    surface.canvas.Rectangle(1, 2, 6, 8);
    EXPECT_EQ(surface.at(1, 2), Red) << "top-left corner";
    EXPECT_EQ(surface.at(5, 7), Red) << "bottom-right corner is inside";
    EXPECT_EQ(surface.at(3, 2), Red);
    EXPECT_EQ(surface.at(1, 5), Red);
    EXPECT_EQ(surface.at(2, 3), Blue);
    EXPECT_EQ(surface.at(4, 6), Blue);
    EXPECT_EQ(surface.at(6, 5), Grey) << "right column excluded";
    EXPECT_EQ(surface.at(3, 8), Grey) << "bottom row excluded";
}

TEST(Canvas, TextOutDrawsFromTheCellsTopLeftOnTheBrushColour) {
    Surface surface(60, 30);
    surface.canvas.Brush.Color = clWhite;
    surface.canvas.Font.Color = clBlue;
    surface.canvas.TextOut(10, 5, "WW");
    EXPECT_EQ(surface.at(10, 5), 0xFFFFFFU) << "the cell's top-left is background";
    EXPECT_EQ(surface.at(9, 5), Grey);
    EXPECT_EQ(surface.at(10, 4), Grey);
    // Wine may smooth the glyphs' edges: every inked pixel of the cell is some shade of blue on
    // white. The cell is as high as whichever face the system drew the font in.
    const FontHandle font(surface.canvas.Font, FontHandle::Edges::Crisp);
    TEXTMETRICW metrics{};
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font.get());
    GetTextMetricsW(screen, &metrics);
    // The earlier font goes back before the context is released, so that font is no longer
    // selected when its handle is destroyed.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // Guards the loop below: with a height of zero it would look at no pixels at all.
    ASSERT_GT(metrics.tmHeight, 8);
    int inked = 0;
    for (int y = 5; y < 5 + metrics.tmHeight; ++y) {
        for (int x = 10; x < 20; ++x) {
            const std::uint32_t pixel = surface.at(x, y);
            if (pixel != 0xFFFFFFU) {
                ++inked;
                // Blending blue into white lowers red and green equally and leaves blue full, as
                // in 0x8080FF; smoothing each colour channel separately would break the second
                // check.
                EXPECT_EQ(pixel & 0xFFU, 0xFFU) << x << "," << y;
                EXPECT_EQ(pixel >> 16, (pixel >> 8) & 0xFFU) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 10) << "glyph pixels in the font colour";
}

TEST(Canvas, FocusFrameIsDottedAndTakenAwayByASecond) {
    Surface surface(10, 10, 0xFFFFFFU);
    surface.canvas.DrawFocusRect({0, 0, 10, 10});
    int changed = 0;
    for (int x = 0; x < 10; ++x) {
        changed += surface.at(x, 0) != 0xFFFFFFU ? 1 : 0;
    }
    // Alternate dots on a row of ten make five; the range allows one either way.
    EXPECT_GE(changed, 4);
    EXPECT_LE(changed, 6) << "every other pixel";
    EXPECT_EQ(surface.at(5, 5), 0xFFFFFFU);
    // The frame is drawn by exclusive-or, so the same rectangle drawn again restores the pixels.
    surface.canvas.DrawFocusRect({0, 0, 10, 10});
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(surface.at(x, 0), 0xFFFFFFU);
    }
}

TEST(Canvas, DrawingWithoutADeviceContextIsAnError) {
    // This canvas was never bound to a device context, which Surface otherwise does in its
    // constructor.
    TCanvas canvas;
    EXPECT_THROW(canvas.FillRect({0, 0, 1, 1}), Exception);
    EXPECT_THROW(canvas.TextOut(0, 0, "x"), Exception);
}

}  // namespace

namespace {

// A face the layer chose itself would hide the system's fallback for the characters it lacks: a
// missing face stays named as given, for Windows to resolve.
TEST(Fonts, TheFaceGoesToWindowsAsTheDefinitionNamesIt) {
    for (const String& name :
         {String("MS Sans Serif"), String("宋体"), String("No Such Face At All")}) {
        TFont font;
        font.Name = name;
        const FontHandle handle(font);
        LOGFONTW description{};
        // GetObjectW returns 0 on failure, which would leave the description zeroed and the
        // comparisons below meaningless.
        ASSERT_NE(GetObjectW(handle.get(), sizeof(description), &description), 0);
        EXPECT_EQ(String(description.lfFaceName), name) << name.toUtf8();
        EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET);
    }
}

TEST(Fonts, PointsAndPixelsFollowTheScreensResolution) {
    const int pixelsPerInch = TFont::ScreenPixelsPerInch();
    TFont font;
    font.SetSize(9);
    // A negative height measures the characters without the cell's internal leading. At 96 pixels
    // per inch, 9 points give -12.
    EXPECT_EQ(font.Height(), -MulDiv(9, pixelsPerInch, 72));
    EXPECT_EQ(font.Size(), 9);
    font.SetHeight(-11);
    // MulDiv rounds to the nearest whole number: at 96 pixels per inch, 11 x 72 / 96 = 8.25
    // becomes 8 points.
    EXPECT_EQ(font.Size(), MulDiv(11, 72, pixelsPerInch));
}

}  // namespace
