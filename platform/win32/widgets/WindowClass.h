// The layer's own window classes: registered once, each window tied to the object it stands for.
// Used only inside the layer's sources.
#pragma once

#include "WinApi.h"

// Registers the window class on first use and returns its name.
const wchar_t* RegisteredWindowClass(const wchar_t* name, WNDPROC procedure);

// The object a window of one of the layer's classes stands for: handed over in CreateWindowExW's
// last argument and kept in the window from WM_NCCREATE on; null before then.
template <class Object>
Object* WindowObject(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* object =
            static_cast<Object*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        return object;
    }
    return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
