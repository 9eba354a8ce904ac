// The Windows API as the layer's sources see it: no min/max macros, and none of the
// function-name macros that would rename the class library's own members. The build defines
// UNICODE for every unit, so that the names without A or W are the Unicode ones.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

// Windows declares a MulDiv of its own beside the class library's: its declaration is renamed
// here, so that the layer's sources see the library's one alone.
#define MulDiv WindowsMulDiv
#include <windows.h>
#undef MulDiv

#include <commctrl.h>

// TCanvas::TextOut must keep its name in every unit, whether it includes this header or not.
#undef TextOut
