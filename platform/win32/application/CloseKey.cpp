#include "application/CloseKey.h"

#include "WinApi.h"

bool ClosesWindow(const MSG& message) {
    const bool altF4 = message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 &&
                       (message.lParam & (1L << 29)) != 0;
    if (!altF4) {
        return false;
    }
    // The window the user is in is the thread's active one, also while a drop-down, a window of
    // its own outside it, has the keys. Never another thread's or process's window: Wine makes
    // a drop-down a child of the desktop, whose close would end the whole session.
    HWND active = GetActiveWindow();
    if (active == nullptr || GetWindowThreadProcessId(active, nullptr) != GetCurrentThreadId()) {
        return false;
    }
    PostMessageW(active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}
