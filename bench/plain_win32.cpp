// The Windows benchmarks' anchor: the program's window written as a plain Win32 program, with no
// class library and no C++ standard library. "Form1" at the same place and size, an owner-drawn
// variable combo box of ten entries, the label and the two folder pictures, from the same
// folders.bmp, carried as a bitmap resource (plain_win32.rc); built with the program's toolchain
// and flags, so that what the program costs beyond it is its own.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

namespace {

constexpr int Picture = 16;
constexpr int RowPadding = 28;              // an entry is its picture's height and this much more
constexpr COLORREF Key = RGB(255, 0, 255);  // the strip's transparent pixels

HIMAGELIST pictures;
HFONT formFont;
HFONT listFont;

void onCreate(HWND window) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    formFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           L"MS Sans Serif");
    listFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    auto* strip = static_cast<HBITMAP>(
        LoadImageW(instance, L"FOLDERS", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    pictures = ImageList_Create(Picture, Picture, ILC_COLOR24 | ILC_MASK, 2, 0);
    ImageList_AddMasked(pictures, strip, Key);
    DeleteObject(strip);

    HWND label = CreateWindowExW(0, L"STATIC", L"偶本意要做这样：——————》",
                                 WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 105, 213, 160, 13, window,
                                 nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
    HWND combo =
        CreateWindowExW(0, WC_COMBOBOXW, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                            CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                        117, 132, 135, 156, window, reinterpret_cast<HMENU>(1), instance, nullptr);
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
    for (wchar_t text[2] = L"0"; text[0] <= L'9'; ++text[0]) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void onDrawItem(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1)) {
        return;
    }
    const RECT& box = item.rcItem;
    ImageList_Draw(pictures, selected ? 1 : 0, item.hDC, box.left, box.top, ILD_TRANSPARENT);
    RECT text{box.left + Picture + 5, box.top, box.right, box.bottom};
    FillRect(item.hDC, &text, GetSysColorBrush(COLOR_WINDOW));
    wchar_t entry[8]{};
    SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(entry));
    HGDIOBJ old = SelectObject(item.hDC, listFont);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, selected ? RGB(0, 0, 255) : RGB(0, 0, 0));
    TextOutW(item.hDC, box.left + Picture + 6, box.top, entry, lstrlenW(entry));
    SelectObject(item.hDC, old);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The two pictures as the program's images show them: on white.
    ImageList_DrawEx(pictures, 0, dc, 262, 14, Picture, Picture, RGB(255, 255, 255), CLR_NONE,
                     ILD_NORMAL);
    ImageList_DrawEx(pictures, 1, dc, 266, 107, Picture, Picture, RGB(255, 255, 255), CLR_NONE,
                     ILD_NORMAL);
    EndPaint(window, &paint);
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            onCreate(window);
            return 0;
        case WM_MEASUREITEM: {
            auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item.itemID != static_cast<UINT>(-1)) {
                item.itemHeight = Picture + RowPadding;
            }
            return TRUE;
        }
        case WM_DRAWITEM:
            onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_PAINT:
            onPaint(window);
            return 0;
        case WM_DESTROY:
            ImageList_Destroy(pictures);
            DeleteObject(formFont);
            DeleteObject(listFont);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

// The same C runtime start as the program's: main, in a GUI program.
int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = formProcedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = L"PlainForm1";
    RegisterClassExW(&form);
    HWND window = CreateWindowExW(0, L"PlainForm1", L"Form1", WS_OVERLAPPEDWINDOW, 192, 107, 544,
                                  375, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
