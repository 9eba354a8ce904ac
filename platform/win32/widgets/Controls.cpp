#include "widgets/Controls.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/Canvas.h"
#include "graphics/Fonts.h"
#include "graphics/GdiHandles.h"
#include "graphics/SystemColors.h"
#include "widgets/WindowClass.h"

#include <algorithm>

namespace {

// Drawn here rather than by a STATIC with SS_BITMAP: that control takes its window text for a
// bitmap's resource name, where ours is the picture's name for screen readers, and resizes
// itself to the picture, where the box clips it.
LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const TImage* image = WindowObject<TImage>(window, message, lParam);
    switch (message) {
        case WM_ERASEBKGND:
            // The whole box is painted in WM_PAINT, so that it never flickers through the window.
            return 1;
        case WM_PAINT:
            if (image != nullptr) {
                PAINTSTRUCT paint{};
                HDC dc = BeginPaint(window, &paint);
                image->paint(dc);
                EndPaint(window, &paint);
                return 0;
            }
            break;
        case WM_PRINTCLIENT:
            if (image != nullptr) {
                image->paint(reinterpret_cast<HDC>(wParam));
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND createChild(const wchar_t* className, DWORD style, TWinControl& control, void* object) {
    HWND window = CreateWindowExW(
        0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, control.Parent()->Handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.controlId())),
        GetModuleHandleW(nullptr), object);
    if (window == nullptr) {
        throw Exception("Cannot create the control's window");
    }
    return window;
}

}  // namespace

TImage::TImage(TWinControl* parent) : TWinControl(parent) {
    setHandle(
        createChild(RegisteredWindowClass(L"PicturelistImage", imageProcedure), 0, *this, this));
    picture_.OnChange = [this] {
        InvalidateRect(Handle(), nullptr, FALSE);
    };
}

void TImage::SetHint(const String& hint) {
    hint_ = hint;
    // The window's text is the name screen readers give it; nothing paints it.
    SetWindowTextW(Handle(), hint.c_str());
}

void TImage::paint(HDC__* dc) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const TBitmap& picture = picture_.Bitmap();
    // The window colour where the picture does not reach; the picture is clipped by the box.
    const int right = static_cast<int>(client.right);
    const int bottom = static_cast<int>(client.bottom);
    const int scale = PixelScale(controlFont().PixelsPerInch());
    const int shownWidth = std::min(picture.Width() * scale, right);
    const int shownHeight = std::min(picture.Height() * scale, bottom);
    HBRUSH ground = ColorBrush(dc, backgroundColor());
    const RECT rightOfPicture{shownWidth, 0, right, bottom};
    const RECT belowPicture{0, shownHeight, shownWidth, bottom};
    ::FillRect(dc, &rightOfPicture, ground);
    ::FillRect(dc, &belowPicture, ground);
    if (!picture.Empty()) {
        MemoryDC source;
        const SelectedObject selected(source.get(), picture.impl().handle());
        // Each pixel a whole square of the screen's, never blended; the last ones cut by the box.
        const int sourceWidth = (shownWidth + scale - 1) / scale;
        const int sourceHeight = (shownHeight + scale - 1) / scale;
        const int saved = SaveDC(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        IntersectClipRect(dc, 0, 0, shownWidth, shownHeight);
        StretchBlt(dc, 0, 0, sourceWidth * scale, sourceHeight * scale, source.get(), 0, 0,
                   sourceWidth, sourceHeight, SRCCOPY);
        RestoreDC(dc, saved);
    }
}

TLabel::TLabel(TWinControl* parent) : TWinControl(parent) {
    setHandle(createChild(L"STATIC", SS_LEFT | SS_NOPREFIX, *this, nullptr));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
}

void TLabel::SetCaption(const String& caption) {
    caption_ = caption;
    SetWindowTextW(Handle(), caption.c_str());
    fitToText();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    bounds_ = Bounds(left, top, width, height);
    fitToText();
}

void TLabel::fitToText() {
    const ScreenDC screen;
    const SelectedObject font(screen.get(), fontHandle());
    RECT extent{0, 0, 0, 0};
    // Measured the way the label draws it, characters the font lacks included.
    DrawTextW(screen.get(), caption_.c_str(), caption_.Length(), &extent,
              DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    bounds_ = Bounds(bounds_.Left, bounds_.Top, static_cast<int>(extent.right),
                     static_cast<int>(extent.bottom));
    SetWindowPos(Handle(), nullptr, bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TLabel::parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t /*lParam*/,
                           std::intptr_t& result) {
    if (message != WM_CTLCOLORSTATIC) {
        return false;
    }
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, ColorRef(controlFont().Color));
    SetBkColor(dc, ColorRef(backgroundColor()));
    // The device context's own brush: no brush object to own for the colour of the moment.
    SetDCBrushColor(dc, ColorRef(backgroundColor()));
    result = reinterpret_cast<std::intptr_t>(GetStockObject(DC_BRUSH));
    return true;
}

TImageList::TImageList() {
    recreate(width_, height_, masked_, allocBy_);
}

TImageList::~TImageList() {
    if (list_ != nullptr) {
        ImageList_Destroy(list_);
    }
}

void TImageList::recreate(int width, int height, bool masked, int allocBy) {
    // Pictures kept at 24 bits with a one-bit mask beside them. Where Windows cannot make the
    // new list, the old one stays with its settings.
    _IMAGELIST* list =
        ImageList_Create(width, height, ILC_COLOR24 | (masked ? ILC_MASK : 0U), allocBy, allocBy);
    if (list == nullptr) {
        throw Exception("Cannot create the image list");
    }
    if (list_ != nullptr) {
        ImageList_Destroy(list_);
    }
    list_ = list;
    width_ = width;
    height_ = height;
    masked_ = masked;
    allocBy_ = allocBy;
}

void TImageList::keepSizeOfPicturesHeld() const {
    if (Count() > 0) {
        throw Exception("Image list pictures cannot change size while it holds pictures");
    }
}

void TImageList::SetWidth(int width) {
    keepSizeOfPicturesHeld();
    if (width < 1) {
        throw Exception("Invalid image list width");
    }
    recreate(width, height_, masked_, allocBy_);
}

void TImageList::SetHeight(int height) {
    keepSizeOfPicturesHeld();
    if (height < 1) {
        throw Exception("Invalid image list height");
    }
    recreate(width_, height, masked_, allocBy_);
}

void TImageList::SetMasked(bool masked) {
    keepSizeOfPicturesHeld();
    recreate(width_, height_, masked, allocBy_);
}

void TImageList::SetAllocBy(int allocBy) {
    keepSizeOfPicturesHeld();
    recreate(width_, height_, masked_, std::max(1, allocBy));
}

int TImageList::Count() const {
    return ImageList_GetImageCount(list_);
}

void TImageList::setStrip(const TBitmap& strip, TColor maskColor) {
    if (strip.Width() < width_ || strip.Height() < height_) {
        return;
    }
    // Windows makes the mask from the colour and blackens those pixels of the bitmap it is
    // given, so it is given a copy; a list without a mask keeps them black.
    TBitmap image = strip;
    if (ImageList_AddMasked(list_, image.impl().handle(), ColorRef(maskColor)) < 0) {
        throw Exception("Cannot add the pictures to the image list");
    }
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const {
    if (bitmap == nullptr || index < 0 || index >= Count()) {
        return;
    }
    bitmap->SetSize(width_, height_);
    MemoryDC target;
    const SelectedObject selected(target.get(), bitmap->impl().handle());
    const RECT all{0, 0, width_, height_};
    ::FillRect(target.get(), &all,
               ColorBrush(target.get(), bkColor_.isNone() ? clWhite : bkColor_));
    ImageList_SetBkColor(list_, CLR_NONE);
    ImageList_Draw(list_, index, target.get(), 0, 0, ILD_NORMAL);
    GdiFlush();
}
