#include "graphics/Fonts.h"

#include "WinApi.h"
#include "graphics/GdiHandles.h"
#include "shared/FontSubstitutes.h"
#include "shared/Geometry.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

constexpr int PointsPerInch = 72;
constexpr int DesignPixelsPerInch = 96;

// Called from Windows' code, which no exception may pass through: this one raises none.
int CALLBACK noteFace(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                      LPARAM found) noexcept {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool installed(const String& face) {
    if (face.Length() >= LF_FACESIZE) {
        return false;
    }
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::copy_n(face.c_str(), face.Length(), query.lfFaceName);
    bool found = false;
    const ScreenDC screen;
    EnumFontFamiliesExW(screen.get(), &query, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

String InstalledFace(const String& name) {
    // Faces are installed or removed only between runs: each name is looked up once.
    static std::map<String, String> resolved;
    if (const auto found = resolved.find(name); found != resolved.end()) {
        return found->second;
    }
    String face = name;
    if (!installed(name)) {
        for (const std::string_view substitute :
             shared::FontSubstitutes(name.toUtf8(), shared::FontSystem::Windows)) {
            if (const String candidate = String::fromUtf8(substitute); installed(candidate)) {
                face = candidate;
                break;
            }
        }
    }
    resolved.emplace(name, face);
    return face;
}

int TFont::ScreenPixelsPerInch() {
    const ScreenDC screen;
    const int pixelsPerInch = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return pixelsPerInch > 0 ? pixelsPerInch : DesignPixelsPerInch;
}

int TFont::Size() const {
    return -MulDiv(height_, PointsPerInch, ScreenPixelsPerInch());
}

void TFont::SetSize(int points) {
    height_ = -MulDiv(points, ScreenPixelsPerInch(), PointsPerInch);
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
    const String face = InstalledFace(font.Name);
    std::copy_n(face.c_str(), std::min(face.Length(), LF_FACESIZE - 1), description.lfFaceName);
    handle_ = CreateFontIndirectW(&description);
}

FontHandle::~FontHandle() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
    }
}
