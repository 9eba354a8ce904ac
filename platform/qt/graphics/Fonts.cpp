#include "graphics/Fonts.h"

#include "Geometry.h"
#include "shared/FontSubstitutes.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

const QString SystemChineseFace = QStringLiteral("宋体");

namespace {

constexpr int PointsPerInch = 72;
constexpr int DesignPixelsPerInch = 96;
// The screen's text resolution is whatever the user set (Xft.dpi, QT_FONT_DPI), absurd values
// included. Beyond these bounds no window laid out at it fits a screen, and lengths scaled by it
// would overflow; at five times the design's, text is 55 pixels high.
constexpr double LowestScreenPixelsPerInch = 24;
constexpr double HighestScreenPixelsPerInch = 480;

// A family as Qt names it where two foundries make a face of the same name, "Nimbus Sans [UKWN]",
// without the foundry: Qt 6.4 fails on such a name in a font's list of families.
QString withoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

// The installed face to draw a face name in: the name itself when installed, otherwise its first
// installed substitute. Qt, given a face that is not installed, asks fontconfig for a sorted list
// of every face before it tries the substitutes; asking for the installed face gives the same
// glyphs without that. Where neither is installed, the face Qt matches to the name alone, or the
// system's face for ordinary text if that is none: a name left in a font's list of families that
// is not installed makes Qt take the list's next face, the Chinese one, for Latin text too. Faces
// are installed or removed only between runs, so each name is looked up once.
QString installedFace(const QString& name) {
    static std::map<QString, QString> resolved;
    if (const auto found = resolved.find(name); found != resolved.end()) {
        return found->second;
    }
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        installed.append(withoutFoundry(family));
    }
    const auto installedName = [&](const QString& candidate) -> std::optional<QString> {
        const auto match =
            std::find_if(installed.begin(), installed.end(), [&](const QString& family) {
                return family.compare(candidate, Qt::CaseInsensitive) == 0;
            });
        return match != installed.end() ? std::optional<QString>(*match) : std::nullopt;
    };
    std::optional<QString> face;
    for (const QString& candidate : QStringList{name} + QFont::substitutes(name)) {
        if ((face = installedName(candidate))) {
            break;
        }
    }
    if (!face) {
        face = installedName(withoutFoundry(QFontInfo(QFont(name)).family()));
    }
    if (!face) {
        face = withoutFoundry(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }
    resolved.emplace(name, *face);
    return *face;
}

}  // namespace

// Qt looks for the first installed face of each list when the named one is missing.
void InstallFontSubstitutes() {
    for (const QString& face : {SystemChineseFace, QStringLiteral("MS Sans Serif")}) {
        QStringList substitutes;
        for (const std::string_view substitute :
             shared::FontSubstitutes(face.toStdString(), shared::FontSystem::Linux)) {
            substitutes.append(
                QString::fromUtf8(substitute.data(), static_cast<qsizetype>(substitute.size())));
        }
        QFont::insertSubstitutions(face, substitutes);
    }
}

int TFont::ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return DesignPixelsPerInch;
    }
    const double reported = screen->logicalDotsPerInchY();
    const double bounded = std::isnan(reported) ? DesignPixelsPerInch
                                                : std::clamp(reported, LowestScreenPixelsPerInch,
                                                             HighestScreenPixelsPerInch);
    if (bounded != reported) {
        // Said once a run, however often the resolution is asked for.
        static const bool warned = [&] {
            qWarning(
                "The screen's text resolution of %g pixels per inch is out of bounds; "
                "taking %g.",
                reported, bounded);
            return true;
        }();
        Q_UNUSED(warned);
    }
    return qRound(bounded);
}

QFont ToQFont(const TFont& from) {
    const QString name = ToQString(from.Name);
    QFont font(installedFace(name));
    // Characters the face lacks come from the system's Chinese face, as on the system the
    // program was made for, rather than from whatever face the user's language would suggest.
    if (name != SystemChineseFace) {
        font.setFamilies({installedFace(name), installedFace(SystemChineseFace)});
    }
    font.setPixelSize(std::max(1, std::abs(from.Height())));
    font.setBold((from.Style & fsBold) != 0);
    font.setItalic((from.Style & fsItalic) != 0);
    font.setUnderline((from.Style & fsUnderline) != 0);
    font.setStrikeOut((from.Style & fsStrikeOut) != 0);
    return font;
}

TFont FromQFont(const QFont& font, TColor color) {
    TFont result;
    result.Name = ToString(font.family());
    result.Color = color;
    result.SetHeight(font.pixelSize() > 0
                         ? -font.pixelSize()
                         : -static_cast<int>(std::lround(
                               font.pointSizeF() * TFont::ScreenPixelsPerInch() / PointsPerInch)));
    result.Style = (font.bold() ? fsBold : 0U) | (font.italic() ? fsItalic : 0U) |
                   (font.underline() ? fsUnderline : 0U) | (font.strikeOut() ? fsStrikeOut : 0U);
    return result;
}
