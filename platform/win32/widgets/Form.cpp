#include "widgets/Form.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/GdiHandles.h"
#include "graphics/SystemColors.h"
#include "shared/HandlerDispatch.h"
#include "widgets/WindowClass.h"

#include <algorithm>
#include <utility>

namespace {

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm::Impl* form = WindowObject<TForm::Impl>(window, message, lParam);
    if (form == nullptr || form->Handle() != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handleMessage(message, wParam, lParam);
}

}  // namespace

TForm::TForm() : TWinControl(std::make_unique<Impl>(*this)) {}

TForm::~TForm() {
    components_.clear();
    impl().destroyWindow();
}

TForm::Impl& TForm::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

String TForm::Caption() const {
    return impl().caption_;
}

void TForm::SetCaption(const String& caption) {
    impl().caption_ = caption;
    SetWindowTextW(impl().Handle(), caption.c_str());
}

TColor TForm::Color() const {
    return impl().color_;
}

void TForm::SetColor(TColor color) {
    impl().color_ = color;
    InvalidateRect(impl().Handle(), nullptr, TRUE);
}

const TFont& TForm::Font() const {
    return impl().font_;
}

void TForm::SetFont(const TFont& font) {
    auto handle = std::make_unique<FontHandle>(font);
    impl().font_ = font;
    // The controls show their text in the window's font: they get the new one before the one
    // they were given is let go.
    for (HWND child = GetWindow(impl().Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(handle->get()), TRUE);
    }
    impl().fontHandle_ = std::move(handle);
}

void TForm::Show() {
    // OnShow runs in WM_SHOWWINDOW, which Windows sends before the window becomes visible.
    ShowWindow(impl().Handle(), SW_SHOWNORMAL);
    UpdateWindow(impl().Handle());
}

void TForm::Close() {
    if (HWND window = impl().Handle()) {
        SendMessageW(window, WM_CLOSE, 0, 0);
    }
}

TForm::Impl::Impl(TForm& owner)
    : TControl::Impl(nullptr), fontHandle_(std::make_unique<FontHandle>(font_)), owner_(owner) {
    HWND window = CreateWindowExW(0, RegisteredWindowClass(L"PicturelistForm", formProcedure),
                                  caption_.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        throw Exception("Cannot create the window");
    }
    setHandle(window);
    // Where Windows placed the window by default, until it is placed.
    RECT outer{};
    GetWindowRect(window, &outer);
    bounds_ = TRect{outer.left, outer.top, outer.right, outer.bottom};
}

TForm::Impl::~Impl() {
    destroyWindow();
}

void TForm::Impl::destroyWindow() {
    // The window goes while the form's members are still there, and with nothing left to tell:
    // its procedure no longer finds the object being destroyed.
    OnClosed = nullptr;
    if (HWND window = Handle(); window != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        setHandle(nullptr);
        DestroyWindow(window);
    }
}

HFONT__* TForm::Impl::fontHandle() const {
    return fontHandle_->get();
}

namespace {

// The window opens where its definition places it wherever it fits on the work area of the
// monitor it is on. Where it does not, it moves just enough for the whole frame to lie there; a
// window larger than the work area is made as large as it, as Windows itself bounds a window to
// its screen, so that the caption and the frame stay within reach.
TRect placeOnWorkArea(const TRect& wanted) {
    const RECT asked{wanted.Left, wanted.Top, wanted.Right, wanted.Bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &monitor) == FALSE) {
        return wanted;
    }
    const RECT& area = monitor.rcWork;
    const int width = std::min(wanted.Width(), static_cast<int>(area.right - area.left));
    const int height = std::min(wanted.Height(), static_cast<int>(area.bottom - area.top));
    const int left = std::max(std::min(wanted.Left, static_cast<int>(area.right) - width),
                              static_cast<int>(area.left));
    const int top = std::max(std::min(wanted.Top, static_cast<int>(area.bottom) - height),
                             static_cast<int>(area.top));
    return Bounds(left, top, width, height);
}

}  // namespace

void TForm::Impl::setBounds(int left, int top, int width, int height) {
    bounds_ = placeOnWorkArea(Bounds(left, top, width, height));
    SetWindowPos(Handle(), nullptr, bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::intptr_t TForm::Impl::handleMessage(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    HWND window = Handle();
    switch (message) {
        case WM_SHOWWINDOW:
            if (wParam != FALSE && owner_.OnShow) {
                Dispatch([this] { owner_.OnShow(&owner_); });
            }
            break;
        case WM_ACTIVATE:
            // The control that had the keyboard gets it back when the window is active again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                focusedControl_ = focus != nullptr && IsChild(window, focus) ? focus : nullptr;
            }
            break;
        case WM_SETFOCUS: {
            HWND target = focusedControl_ != nullptr && IsWindow(focusedControl_)
                              ? focusedControl_
                              : GetNextDlgTabItem(window, nullptr, FALSE);
            if (target != nullptr) {
                SetFocus(target);
                return 0;
            }
            break;
        }
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window, &client);
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::FillRect(dc, &client, ColorBrush(dc, color_));
            return 1;
        }
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC: {
            // The control the request is about, by the identifier it was given.
            int id = 0;
            if (message == WM_MEASUREITEM) {
                id = static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID);
            } else if (message == WM_DRAWITEM) {
                id = static_cast<int>(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlID);
            } else {
                id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            }
            std::intptr_t result = 0;
            if (TControl::Impl* child = childWithId(id);
                child != nullptr && child->parentMessage(message, wParam, lParam, result)) {
                return result;
            }
            break;
        }
        case WM_DPICHANGED: {
            // The window takes the place Windows suggests for the new resolution, then lays its
            // contents out for it.
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            bounds_ = TRect{suggested.left, suggested.top, suggested.right, suggested.bottom};
            SetWindowPos(window, nullptr, bounds_.Left, bounds_.Top, bounds_.Width(),
                         bounds_.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            if (layout_) {
                Dispatch([this, wParam] { layout_(static_cast<int>(HIWORD(wParam))); });
                for (const auto& [id, child] : children()) {
                    Dispatch([child = child] { child->resolutionChanged(); });
                }
            }
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return 0;
        }
        case WM_NCDESTROY:
            setHandle(nullptr);
            if (OnClosed) {
                Dispatch([this] { OnClosed(); });
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
