#include "widgets/ComboBox.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/Canvas.h"
#include "graphics/Fonts.h"
#include "shared/HandlerDispatch.h"

#include <algorithm>
#include <string>

namespace {

// What the window is made higher than the field and its drop-down's rows: the drop-down's
// frame and what Windows leaves below its last whole row (measured under Wine: made 156 high
// with a field of 22, the drop-down shows 8 rows of 16).
constexpr int DropDownMargin = 6;

[[noreturn]] void outOfBounds(int index) {
    throw Exception(String("List index out of bounds (") + IntToStr(index) + ")");
}

}  // namespace

// The entries: kept here until the window exists, then in the window, where Windows keeps them.
class TComboBox::Impl::EntryList : public TStrings {
public:
    explicit EntryList(const TComboBox::Impl& owner) : owner_(owner) {}

    int Count() const override {
        if (HWND window = owner_.Handle()) {
            return static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
        }
        return static_cast<int>(pending_.size());
    }

    void Clear() override {
        if (HWND window = owner_.Handle()) {
            SendMessageW(window, CB_RESETCONTENT, 0, 0);
        }
        pending_.clear();
    }

    int AddObject(const String& text, TObject* object) override {
        HWND window = owner_.Handle();
        if (window == nullptr) {
            pending_.emplace_back(text, object);
            return static_cast<int>(pending_.size()) - 1;
        }
        // Windows measures the entry before CB_ADDSTRING returns, so before its object is
        // attached.
        const LRESULT index =
            SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (index == CB_ERR || index == CB_ERRSPACE) {
            throw Exception("Cannot add an entry to the list");
        }
        SendMessageW(window, CB_SETITEMDATA, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(object));
        return static_cast<int>(index);
    }

    String Strings(int index) const override {
        if (index < 0 || index >= Count()) {
            outOfBounds(index);
        }
        HWND window = owner_.Handle();
        if (window == nullptr) {
            return pending_[static_cast<std::size_t>(index)].first;
        }
        const LRESULT length = SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT copied = SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text.data()));
        text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
        return String(std::move(text));
    }

    TObject* Objects(int index) const override {
        if (index < 0 || index >= Count()) {
            outOfBounds(index);
        }
        HWND window = owner_.Handle();
        if (window == nullptr) {
            return pending_[static_cast<std::size_t>(index)].second;
        }
        return reinterpret_cast<TObject*>(
            SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    }

    std::vector<std::pair<String, TObject*>> takePending() { return std::exchange(pending_, {}); }

private:
    const TComboBox::Impl& owner_;
    std::vector<std::pair<String, TObject*>> pending_;
};

TComboBox::TComboBox(TWinControl* parent) : TWinControl(std::make_unique<Impl>(*this, parent)) {}

TComboBox::Impl& TComboBox::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

TStrings& TComboBox::Items() {
    return impl().items();
}

const TStrings& TComboBox::Items() const {
    return impl().items();
}

TComboBox::TComboBoxStyle TComboBox::Style() const {
    return impl().style_;
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (impl().Handle() != nullptr && style != impl().style_) {
        throw Exception("The list's style cannot change once its window is made");
    }
    impl().style_ = style;
}

int TComboBox::ItemHeight() const {
    return impl().itemHeight_;
}

void TComboBox::SetItemHeight(int height) {
    if (height < 1) {
        throw Exception("Invalid item height " + IntToStr(height));
    }
    impl().itemHeight_ = height;
}

int TComboBox::ItemIndex() const {
    if (HWND window = impl().Handle()) {
        return static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
    }
    return impl().pendingIndex_;
}

void TComboBox::SetItemIndex(int index) {
    if (HWND window = impl().Handle()) {
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    impl().pendingIndex_ = index;
}

String TComboBox::Text() const {
    const int index = ItemIndex();
    return index < 0 || index >= Items().Count() ? String() : Items().Strings(index);
}

void TComboBox::SetText(const String& text) {
    // A list without an edit field shows text only as the entry that holds it.
    for (int i = 0; i < Items().Count(); ++i) {
        if (Items().Strings(i) == text) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

void TComboBox::Loaded() {
    impl().makeWindow();
}

TComboBox::Impl::Impl(TComboBox& owner, TWinControl* parent)
    : TControl::Impl(parent), owner_(owner), items_(std::make_unique<EntryList>(*this)) {}

TComboBox::Impl::~Impl() = default;

TStrings& TComboBox::Impl::items() {
    return *items_;
}

bool TComboBox::Impl::droppedDown() const {
    return Handle() != nullptr && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void TComboBox::Impl::setBounds(int left, int top, int width, int height) {
    bounds_ = Bounds(left, top, width, height);
    if (Handle() != nullptr) {
        SetWindowPos(Handle(), nullptr, left, top, width, windowHeight(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        fitFieldToHeight();
    }
}

void TComboBox::Impl::fitFieldToHeight() {
    // The closed control is as high as the definition says: the field gets the room its frame
    // leaves, which differs between systems (Windows' frame takes 6 pixels, Wine's 4), and never
    // less than the owner measured for it.
    SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight_);
    RECT closed{};
    GetWindowRect(Handle(), &closed);
    const int frame = static_cast<int>(closed.bottom - closed.top) - fieldHeight_;
    const int room = bounds_.Height() - frame;
    if (room > fieldHeight_) {
        SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), room);
    }
}

int TComboBox::Impl::windowHeight() const {
    // The window holds the field and, beneath it, the room of the open drop-down.
    return bounds_.Height() + DropDownCount * itemHeight_ + DropDownMargin;
}

void TComboBox::Impl::makeWindow() {
    if (Handle() != nullptr) {
        return;
    }
    const auto entries = items_->takePending();
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
    if (ownerDraws()) {
        style |= CBS_OWNERDRAWVARIABLE;
    }
    // Without version 6 of the common controls, the drop-down is as high as the window is made
    // beneath the field; with it, CB_SETMINVISIBLE says how many entries it shows.
    HWND window = CreateWindowExW(0, WC_COMBOBOXW, L"", style, bounds_.Left, bounds_.Top,
                                  bounds_.Width(), windowHeight(), parent()->Handle(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId())),
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        throw Exception("Cannot create the list's window");
    }
    setHandle(window);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
    SendMessageW(window, CB_SETMINVISIBLE, DropDownCount, 0);
    fitFieldToHeight();
    for (const auto& [text, object] : entries) {
        items_->AddObject(text, object);
    }
    owner_.SetItemIndex(pendingIndex_);
}

void TComboBox::Impl::remeasure() {
    if (Handle() == nullptr) {
        return;
    }
    fieldHeight_ = std::max(1, ownerDraws() ? measureItem(-1) : itemHeight_);
    for (int i = 0; i < items_->Count(); ++i) {
        const int height = std::max(1, ownerDraws() ? measureItem(i) : itemHeight_);
        SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(i), height);
    }
    setBounds(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height());
}

int TComboBox::Impl::measureItem(int index) {
    // The owner measures in the pixels its pictures are drawn in (see drawItem).
    const int scale = PixelScale(controlFont().PixelsPerInch());
    int height = scale > 1 ? std::max(1, itemHeight_ / scale) : itemHeight_;
    if (owner_.OnMeasureItem) {
        Dispatch([&] { owner_.OnMeasureItem(&owner_, index, height); });
    }
    return height * scale;
}

void TComboBox::Impl::drawItem(const void* request) {
    TCanvas& canvas = owner_.Canvas();
    const auto& item = *static_cast<const DRAWITEMSTRUCT*>(request);
    const TRect itemRect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    TRect rect = itemRect;
    const int index = static_cast<int>(item.itemID);
    unsigned flags = 0;
    flags |= (item.itemState & ODS_SELECTED) != 0 ? odSelected : 0U;
    flags |= (item.itemState & ODS_FOCUS) != 0 ? odFocused : 0U;
    flags |= (item.itemState & ODS_COMBOBOXEDIT) != 0 ? odComboBoxEdit : 0U;
    const TOwnerDrawState state(flags);

    const int saved = SaveDC(item.hDC);
    canvas.Font = controlFont();
    // On a screen of twice or three times the design's resolution the owner draws as at the
    // design's, each of its pixels a square of the screen's, as the Linux build draws there: its
    // pictures crisp and its rows of the same proportions. The rectangle starts at the origin,
    // so that the item's own edges fall on whole pixels.
    if (const int scale = PixelScale(canvas.Font.PixelsPerInch()); scale > 1) {
        IntersectClipRect(item.hDC, itemRect.Left, itemRect.Top, itemRect.Right, itemRect.Bottom);
        SetMapMode(item.hDC, MM_ANISOTROPIC);
        SetWindowExtEx(item.hDC, 1, 1, nullptr);
        SetViewportExtEx(item.hDC, scale, scale, nullptr);
        SetViewportOrgEx(item.hDC, itemRect.Left, itemRect.Top, nullptr);
        rect = TRect{0, 0, (itemRect.Width() + scale - 1) / scale,
                     (itemRect.Height() + scale - 1) / scale};
        canvas.Font.SetHeight(canvas.Font.Height() / scale);
        canvas.Font.SetPixelsPerInch(canvas.Font.PixelsPerInch() / scale);
    }
    canvas.impl().bind(item.hDC);
    canvas.Brush.Color = clWindow;
    canvas.Pen.Color = clBlack;
    // A field without an entry has nothing to show as selected: it stays window-coloured.
    if (index >= 0 && state.Contains(odSelected)) {
        canvas.Brush.Color = clHighlight;
        canvas.Font.Color = clHighlightText;
    }
    if (index < 0) {
        // A request without an entry: the selection field with nothing selected.
        Dispatch([&] { canvas.FillRect(rect); });
    } else if (owner_.OnDrawItem) {
        Dispatch([&] { owner_.OnDrawItem(&owner_, index, rect, state); });
    } else {
        Dispatch([&] {
            canvas.FillRect(rect);
            canvas.TextOut(rect.Left + 2, rect.Top, items_->Strings(index));
        });
    }
    if (state.Contains(odFocused) && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        // Windows draws focus frames in the screen's own pixels only.
        SetMapMode(item.hDC, MM_TEXT);
        SetViewportOrgEx(item.hDC, 0, 0, nullptr);
        canvas.DrawFocusRect(itemRect);
    }
    canvas.impl().unbind();
    RestoreDC(item.hDC, saved);
}

bool TComboBox::Impl::parentMessage(unsigned message, std::uintptr_t /*wParam*/,
                                    std::intptr_t lParam, std::intptr_t& result) {
    switch (message) {
        case WM_MEASUREITEM: {
            auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item.CtlType != ODT_COMBOBOX) {
                return false;
            }
            const int height =
                ownerDraws() ? measureItem(static_cast<int>(item.itemID)) : itemHeight_;
            item.itemHeight = static_cast<UINT>(std::max(1, height));
            if (item.itemID == static_cast<UINT>(-1)) {
                // The field keeps the height its owner measured, whatever room the frame leaves.
                fieldHeight_ = static_cast<int>(item.itemHeight);
            }
            result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlType != ODT_COMBOBOX) {
                return false;
            }
            drawItem(&item);
            result = TRUE;
            return true;
        }
        default:
            return false;
    }
}
