#include "graphics/Fonts.h"

#include "Geometry.h"
#include "WinApi.h"
#include "graphics/GdiHandles.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int DesignPixelsPerInch = 96;

}  // namespace

int TFont::ScreenPixelsPerInch() {
    const ScreenDC screen;
    const int pixelsPerInch = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return pixelsPerInch > 0 ? pixelsPerInch : DesignPixelsPerInch;
}

int PixelsPerInchOf(HWND__* window) {
    // Looked up as the program runs: the executable also loads on Windows versions without it.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr && window != nullptr) {
        if (const UINT pixelsPerInch = dpiForWindow(window); pixelsPerInch > 0) {
            return static_cast<int>(pixelsPerInch);
        }
    }
    return TFont::ScreenPixelsPerInch();
}

FontHandle::FontHandle(const TFont& font, Edges edges) {
    LOGFONTW description{};
    description.lfHeight = font.Height();
    description.lfWeight = (font.Style & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (font.Style & fsItalic) != 0 ? TRUE : FALSE;
    description.lfUnderline = (font.Style & fsUnderline) != 0 ? TRUE : FALSE;
    description.lfStrikeOut = (font.Style & fsStrikeOut) != 0 ? TRUE : FALSE;
    description.lfCharSet = static_cast<BYTE>(font.Charset);
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = edges == Edges::Crisp ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // The face as the definition names it: Windows' own substitutes and fallback then find a face
    // for every character, where a face chosen here would draw what it lacks as boxes.
    std::copy_n(font.Name.c_str(), std::min(font.Name.Length(), LF_FACESIZE - 1),
                description.lfFaceName);
    handle_ = CreateFontIndirectW(&description);
}

FontHandle::~FontHandle() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
    }
}
