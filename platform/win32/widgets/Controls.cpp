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
    const TImage::Impl* image = WindowObject<TImage::Impl>(window, message, lParam);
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

HWND createChild(const wchar_t* className, DWORD style, TControl::Impl& control, void* object) {
    HWND window = CreateWindowExW(
        0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, control.parent()->Handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.controlId())),
        GetModuleHandleW(nullptr), object);
    if (window == nullptr) {
        throw Exception("Cannot create the control's window");
    }
    return window;
}

}  // namespace

TImage::TImage(TWinControl* parent) : TControl(std::make_unique<Impl>(*this, parent)) {
    picture_.OnChange = [this] {
        InvalidateRect(impl().Handle(), nullptr, FALSE);
    };
}

TImage::Impl& TImage::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

String TImage::Hint() const {
    return impl().hint();
}

void TImage::SetHint(const String& hint) {
    impl().setHint(hint);
}

TImage::Impl::Impl(const TImage& owner, TWinControl* parent)
    : TControl::Impl(parent), owner_(owner) {
    setHandle(
        createChild(RegisteredWindowClass(L"PicturelistImage", imageProcedure), 0, *this, this));
}

void TImage::Impl::setHint(const String& hint) {
    hint_ = hint;
    // The window's text is the name screen readers give it; nothing paints it.
    SetWindowTextW(Handle(), hint.c_str());
}

void TImage::Impl::paint(HDC__* dc) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const TBitmap& picture = owner_.Picture().Bitmap();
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

TLabel::TLabel(TWinControl* parent) : TControl(std::make_unique<Impl>(parent)) {}

TLabel::Impl& TLabel::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

String TLabel::Caption() const {
    return impl().caption();
}

void TLabel::SetCaption(const String& caption) {
    impl().setCaption(caption);
}

TLabel::Impl::Impl(TWinControl* parent) : TControl::Impl(parent) {
    setHandle(createChild(L"STATIC", SS_LEFT | SS_NOPREFIX, *this, nullptr));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
}

void TLabel::Impl::setCaption(const String& caption) {
    caption_ = caption;
    SetWindowTextW(Handle(), caption.c_str());
    fitToText();
}

void TLabel::Impl::setBounds(int left, int top, int width, int height) {
    bounds_ = Bounds(left, top, width, height);
    fitToText();
}

void TLabel::Impl::fitToText() {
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

bool TLabel::Impl::parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t /*lParam*/,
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

TImageList::TImageList() : impl_(std::make_unique<Impl>()) {}

TImageList::~TImageList() = default;

TImageList::Impl::Impl() {
    recreate(width_, height_, masked_, allocBy_);
}

TImageList::Impl::~Impl() {
    if (list_ != nullptr) {
        ImageList_Destroy(list_);
    }
}
void TImageList::Impl::recreate(int width, int height, bool masked, int allocBy) {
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

void TImageList::Impl::keepSizeOfPicturesHeld() const {
    if (ImageList_GetImageCount(list_) > 0) {
        throw Exception("Image list pictures cannot change size while it holds pictures");
    }
}

int TImageList::Width() const {
    return impl_->width_;
}

void TImageList::SetWidth(int width) {
    impl_->keepSizeOfPicturesHeld();
    if (width < 1) {
        throw Exception("Invalid image list width");
    }
    impl_->recreate(width, impl_->height_, impl_->masked_, impl_->allocBy_);
}

int TImageList::Height() const {
    return impl_->height_;
}

void TImageList::SetHeight(int height) {
    impl_->keepSizeOfPicturesHeld();
    if (height < 1) {
        throw Exception("Invalid image list height");
    }
    impl_->recreate(impl_->width_, height, impl_->masked_, impl_->allocBy_);
}

bool TImageList::Masked() const {
    return impl_->masked_;
}

void TImageList::SetMasked(bool masked) {
    impl_->keepSizeOfPicturesHeld();
    impl_->recreate(impl_->width_, impl_->height_, masked, impl_->allocBy_);
}

TColor TImageList::BkColor() const {
    return impl_->bkColor_;
}

void TImageList::SetBkColor(TColor color) {
    impl_->bkColor_ = color;
}

int TImageList::AllocBy() const {
    return impl_->allocBy_;
}

void TImageList::SetAllocBy(int allocBy) {
    impl_->keepSizeOfPicturesHeld();
    impl_->recreate(impl_->width_, impl_->height_, impl_->masked_, std::max(1, allocBy));
}

int TImageList::Count() const {
    return ImageList_GetImageCount(impl_->list_);
}

int TImageList::AddMasked(const TBitmap* image, TColor maskColor) {
    if (image == nullptr || image->Width() < impl_->width_ || image->Height() < impl_->height_) {
        return -1;
    }
    // Windows makes the mask from the colour and blackens those pixels of the bitmap it is
    // given, so it is given a copy; a list without a mask keeps them black.
    TBitmap copy = *image;
    const int first = ImageList_AddMasked(impl_->list_, copy.impl().handle(), ColorRef(maskColor));
    if (first < 0) {
        throw Exception("Cannot add the pictures to the image list");
    }
    return first;
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const {
    if (bitmap == nullptr || index < 0 || index >= Count()) {
        return;
    }
    const int width = impl_->width_;
    const int height = impl_->height_;
    bitmap->SetSize(width, height);
    MemoryDC target;
    const SelectedObject selected(target.get(), bitmap->impl().handle());
    const RECT all{0, 0, width, height};
    const TColor ground = impl_->bkColor_.isNone() ? clWhite : impl_->bkColor_;
    ::FillRect(target.get(), &all, ColorBrush(target.get(), ground));
    ImageList_SetBkColor(impl_->list_, CLR_NONE);
    ImageList_Draw(impl_->list_, index, target.get(), 0, 0, ILD_NORMAL);
    GdiFlush();
}
