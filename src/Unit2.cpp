#include "Unit2.h"

#include <utility>

TForm1* Form1 = nullptr;

// Empty until the window is first shown: an entry painted before then shows no picture.
std::unique_ptr<TBitmap> ItemBitmap = std::make_unique<TBitmap>();
std::unique_ptr<TBitmap> SelectedBitmap = std::make_unique<TBitmap>();
bool ListReady = false;

namespace {

constexpr int EntryCount = 10;
constexpr int ItemPicture = 0;
constexpr int SelectedPicture = 1;

constexpr int PictureHeightPadding = 28;
constexpr int HeightWithoutPicture = 23;

const String ListFontFace = "宋体";
constexpr int ListFontPoints = 9;
constexpr TColor PictureKeyColor = clRed;
constexpr int TextAreaGap = 5;
constexpr int TextGap = 6;
constexpr TColor TextAreaColor = clWindow;
constexpr TColor ItemTextColor = clBlack;
constexpr TColor SelectedTextColor = clBlue;
// WCAG 2's least contrast for text, and where an entry's text goes when black does not reach it.
constexpr double MinimumTextContrast = 4.5;
constexpr TColor SchemeTextColor = clWindowText;

// Text keeps its fixed colour wherever that reads on the text area, as on every light colour
// scheme. On a dark or high-contrast one an entry's text takes the scheme's own text colour and
// the selected entry's blue is lightened until it reads, so that the choice is still told by
// blue text.
TColor LegibleTextColor(const TCanvas& Canvas, TColor TextColor) {
    if (Canvas.Contrast(TextColor, TextAreaColor) >= MinimumTextContrast) {
        return TextColor;
    }
    if (TextColor == ItemTextColor &&
        Canvas.Contrast(SchemeTextColor, TextAreaColor) >= MinimumTextContrast) {
        return SchemeTextColor;
    }
    return Canvas.ReadableOn(TextColor, TextAreaColor, MinimumTextContrast);
}

// One layer of an entry: the picture at the row's top-left, then the window-coloured text area
// and the text at the row's top.
void PaintEntryPass(TCanvas& Canvas, const TRect& Rect, const TBitmap& Picture, TColor TextColor,
                    const String& Text) {
    const int w = Picture.Width();
    const int h = Picture.Height();
    Canvas.BrushCopy(Bounds(Rect.Left, Rect.Top, w, h), &Picture, Bounds(0, 0, w, h),
                     PictureKeyColor);
    Canvas.Brush.Color = TextAreaColor;
    Canvas.Pen.Color = TextAreaColor;
    Canvas.Rectangle(Rect.Left + w + TextAreaGap, Rect.Top, Rect.Right, Rect.Bottom);
    Canvas.Font.Color = LegibleTextColor(Canvas, TextColor);
    Canvas.TextOut(Rect.Left + w + TextGap, Rect.Top, Text);
}

}  // namespace

const TPublication& TForm1::Published() {
    static const TPublication published =
        TPublication("TForm1")
            .Component("ComboBox1", &TForm1::ComboBox1)
            .Component("ImageList1", &TForm1::ImageList1)
            .Component("Image1", &TForm1::Image1)
            .Component("Image2", &TForm1::Image2)
            .Component("Image3", &TForm1::Image3)
            .Component("Label1", &TForm1::Label1)
            .Handler("ComboBox1DrawItem", &TForm1::ComboBox1DrawItem)
            .Handler("ComboBox1MeasureItem", &TForm1::ComboBox1MeasureItem)
            .Handler("FormShow", &TForm1::FormShow);
    return published;
}

void TForm1::ComboBox1DrawItem(TWinControl* /*Control*/, int Index, TRect Rect,
                               TOwnerDrawState State) {
    TCanvas& Canvas = ComboBox1->Canvas();
    Canvas.FillRect(Rect);
    const String Text = ComboBox1->Items().Strings(Index);
    Canvas.Font.Name = ListFontFace;
    Canvas.Font.SetSize(ListFontPoints);
    PaintEntryPass(Canvas, Rect, *ItemBitmap, ItemTextColor, Text);
    if (State.Contains(odSelected)) {
        // Painted over the first pass: the open folder and blue text replace the closed folder
        // and the black text.
        PaintEntryPass(Canvas, Rect, *SelectedBitmap, SelectedTextColor, Text);
    }
}

void TForm1::ComboBox1MeasureItem(TWinControl* /*Control*/, int Index, int& Height) {
    if (!ListReady) {
        return;
    }
    // The selection field (-1) has no entry of its own; it keeps the preset height.
    if (Index < 0 || Index >= ComboBox1->Items().Count()) {
        return;
    }
    if (const auto* Picture = static_cast<const TBitmap*>(ComboBox1->Items().Objects(Index))) {
        Height = Picture->Height() + PictureHeightPadding;
    } else {
        Height = HeightWithoutPicture;
    }
}

void TForm1::FormShow(TObject* /*Sender*/) {
    // The pair from an earlier show stays alive until no entry refers to it any more.
    auto PreviousItemBitmap = std::exchange(ItemBitmap, std::make_unique<TBitmap>());
    auto PreviousSelectedBitmap = std::exchange(SelectedBitmap, std::make_unique<TBitmap>());
    ImageList1->GetBitmap(ItemPicture, ItemBitmap.get());
    ImageList1->GetBitmap(SelectedPicture, SelectedBitmap.get());
    ListReady = false;
    ComboBox1->Items().Clear();
    for (int i = 0; i < EntryCount; ++i) {
        ComboBox1->Items().AddObject(IntToStr(i), ItemBitmap.get());
    }
    Image1->Picture().Assign(ItemBitmap.get());
    Image2->Picture().Assign(SelectedBitmap.get());
    ListReady = true;
}
