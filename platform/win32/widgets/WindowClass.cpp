/*
 * Registers a window class for this module once per name and hands the name back; a failed
 * registration throws.
 */
#include "widgets/WindowClass.h"

#include "Objects.h"

const wchar_t* RegisteredWindowClass(const wchar_t* name, WNDPROC procedure) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A name that is already registered keeps its first procedure; the one passed now is ignored.
    if (GetClassInfoExW(instance, name, &existing) != FALSE) {
        return name;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Repaints the whole window whenever its width or height changes.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The icon the program carries, if it carries one; Windows' own otherwise.
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.lpszClassName = name;
    if (RegisterClassExW(&windowClass) == 0) {
        throw Exception("Cannot register the window class");
    }
    return name;
}
