// make_pictures: writes every picture committed under resources/pictures.
//
//   folders.bmp    32 x 16: the image list's two 16 x 16 folder pictures side by side, a closed
//                  and an open one, transparent where shared::StripMaskColor is.
//   reference.bmp  227 x 210: what a screen capture of an open drop-down list of web addresses
//                  looks like in the classic grey 3D look.
//   mainicon.png   32 x 32, drawn in the 16 VGA colours, transparent where the art has '.':
//                  the program's icon, compiled in and installed in the desktop's icon theme.
//
// The bitmaps are read by Qt's BMP reader and by Windows' bitmap resources alike, so they are
// stored in the one compressed form both have read since Windows 3: 8 bits a pixel, run-length
// encoded (BI_RLE8), with a colour table of just the picture's colours. Qt writes no compressed
// bitmap, so they are encoded byte by byte here, which also fixes every header field, the 96 dpi
// included. The icon goes through Qt's PNG writer, which stores it as 8-bit RGBA: its
// transparency needs the alpha channel.
//
// Usage: make_pictures <output folder>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "ToolStart.h"

#include "shared/PictureFiles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Pixel art. Pictures too small to draw with painting primitives are spelled out with one
// character per pixel; the key '.' is always transparent.

constexpr char kClearKey = '.';

struct Ink {
    char key;
    QRgb rgb;
};

// Compile-time check of a piece of pixel art: every row has `width` pixels and uses only the
// clear key or keys that `knowsKey` accepts, so a typo cannot silently produce a wrong pixel.
template <typename KnowsKey>
constexpr bool isWellFormedArt(std::span<const std::string_view> rows, std::size_t width,
                               KnowsKey knowsKey) {
    return std::ranges::all_of(rows, [&](std::string_view row) {
        return row.size() == width && std::ranges::all_of(row, [&](char key) {
                   return key == kClearKey || knowsKey(key);
               });
    });
}

constexpr auto hasInkFor(std::span<const Ink> inks) {
    return [inks](char key) {
        return std::ranges::find(inks, key, &Ink::key) != inks.end();
    };
}

QImage imageFromArt(std::span<const std::string_view> rows, std::span<const Ink> inks) {
    const int height = int(rows.size());
    const int width = rows.empty() ? 0 : int(rows.front().size());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char key = rows[std::size_t(y)][std::size_t(x)];
            const auto ink = std::ranges::find(inks, key, &Ink::key);
            if (ink != inks.end()) {
                image.setPixel(x, y, ink->rgb);
            }
        }
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// The two 16 x 16 pictures used in front of the addresses.

constexpr int kSmallIcon = 16;

constexpr std::array<Ink, 4> kPageInks{{
    {'P', qRgb(128, 128, 128)},  // outline and folded corner
    {'W', qRgb(255, 255, 255)},  // paper
    {'S', qRgb(192, 192, 192)},  // back of the folded corner
    {'L', qRgb(160, 160, 160)},  // lines of text
}};

// A white page with its top right corner folded over.
// clang-format off
constexpr std::array<std::string_view, kSmallIcon> kPageArt{
    "................",
    "..PPPPPPPP......",
    "..PWWWWWWPP.....",
    "..PWWWWWWPSP....",
    "..PWWWWWWPSSP...",
    "..PWWWWWWPPPPP..",
    "..PWWWWWWWWWWP..",
    "..PWLLLLLLLWWP..",
    "..PWWWWWWWWWWP..",
    "..PWLLLLLLLLWP..",
    "..PWWWWWWWWWWP..",
    "..PWLLLLLWWWWP..",
    "..PWWWWWWWWWWP..",
    "..PWLLLLLLLLWP..",
    "..PWWWWWWWWWWP..",
    "..PPPPPPPPPPPP..",
};
// clang-format on

constexpr std::array<Ink, 4> kGlobeInks{{
    {'N', qRgb(0, 0, 128)},      // rim
    {'b', qRgb(0, 102, 204)},    // sea
    {'h', qRgb(102, 163, 255)},  // light falling on the upper left
    {'v', qRgb(0, 153, 51)},     // land
}};

// A small globe, used for addresses that name a whole site.
// clang-format off
constexpr std::array<std::string_view, kSmallIcon> kGlobeArt{
    "................",
    ".....NNNNNN.....",
    "...NNhbvvbbNN...",
    "..NhbvvvvvbbbN..",
    "..NhvvvvvvbvbN..",
    ".NhbvvvvvbbvvvN.",
    ".NbbbvvvbbbbvvN.",
    ".NbbbbvvbbbbbbN.",
    ".NbbbbbbvvvvbbN.",
    ".NbbbbbvvvvvbbN.",
    ".NbbbbbbvvvvvbN.",
    "..NbbbbbbvvvbN..",
    "..NbbbbbbbvbbN..",
    "...NNbbbbbbNN...",
    ".....NNNNNN.....",
    "................",
};
// clang-format on

static_assert(isWellFormedArt(kPageArt, kSmallIcon, hasInkFor(kPageInks)));
static_assert(isWellFormedArt(kGlobeArt, kSmallIcon, hasInkFor(kGlobeInks)));

enum class Icon { Page, Globe };

struct SmallIcons {
    QImage page = imageFromArt(kPageArt, kPageInks);
    QImage globe = imageFromArt(kGlobeArt, kGlobeInks);

    const QImage& operator[](Icon icon) const { return icon == Icon::Page ? page : globe; }
};

// ---------------------------------------------------------------------------------------------
// The image list's strip: a closed folder and the same folder opened, 16 x 16 each.

constexpr std::array<Ink, 7> kFolderInks{{
    {'o', qRgb(153, 153, 0)},    // outline
    {'y', qRgb(255, 255, 153)},  // body
    {'s', qRgb(204, 204, 102)},  // shading
    {'h', qRgb(255, 255, 204)},  // light edge
    {'w', qRgb(241, 241, 241)},  // highlight of the tab
    {'p', qRgb(255, 204, 153)},  // checkered shading towards the lower right
    {'W', qRgb(248, 248, 248)},  // highlight of the opened flap
}};

// clang-format off
constexpr std::array<std::string_view, kSmallIcon> kFoldersArt{
    "................................",
    "..ooooo...........ooooo.........",
    ".ohhhhho.........ohhhhho........",
    "ohwwwwwwooooooo.ohwwwwwwoooooo..",
    "ohhhhhhhhhhhhso.ohhhhhhhhhhhho..",
    "ohyyyyyyyyyyyso.ohyooooooooooooo",
    "ohyyyyyyyyyyyso.ohyoWWWWWWWWWWso",
    "ohyyyyyyyyyyyso.ohoWyyyyyyyyyso.",
    "ohyyyyyyyyyypso.ohoWyyyyyyyypso.",
    "ohyyyyyyyyypyso.ooWyyyyyyyypyso.",
    "ohyyyyyyyypypso.ooWyyyyyyypyso..",
    "ohyyyyyyypypyso.oWyyyyyyypypso..",
    "ossssssssssssso.osssssssssssso..",
    "ooooooooooooooo.oooooooooooooo..",
    "................................",
    "................................",
};
// clang-format on

static_assert(isWellFormedArt(kFoldersArt, 2 * kSmallIcon, hasInkFor(kFolderInks)));

// Bitmaps have no transparency: the strip's clear pixels take the colour the image list makes its
// mask from.
QImage paintFolders() {
    const QImage art = imageFromArt(kFoldersArt, kFolderInks);
    QImage strip(art.size(), QImage::Format_RGB32);
    strip.fill(QColor(QRgb(shared::StripMaskColor.rgb())));
    QPainter(&strip).drawImage(0, 0, art);
    return strip;
}

// ---------------------------------------------------------------------------------------------
// The reference picture: the closed field on top, the open list below it.

// System colours of the classic grey 3D look.
namespace classic {
constexpr QRgb kFace = qRgb(212, 208, 200);
constexpr QRgb kShadow = qRgb(128, 128, 128);
constexpr QRgb kDarkShadow = qRgb(64, 64, 64);
constexpr QRgb kLight = qRgb(255, 255, 255);
constexpr QRgb kWindow = qRgb(255, 255, 255);
constexpr QRgb kText = qRgb(0, 0, 0);
constexpr QRgb kHighlight = qRgb(10, 36, 106);
constexpr QRgb kHighlightText = qRgb(255, 255, 255);
constexpr QRgb kListFrame = qRgb(0, 0, 0);
}  // namespace classic

namespace layout {
constexpr int kWidth = 227;
constexpr int kHeight = 210;
constexpr int kEdge = 2;          // the closed field's sunken edge is two rings deep
constexpr int kFieldHeight = 21;  // closed field, edge included
constexpr int kButtonWidth = 16;  // drop-down button inside the field's edge
constexpr int kListFrame = 1;     // the open list has a thin one-ring frame
constexpr int kEntryHeight = 17;
constexpr int kEntryCount = 11;
constexpr int kIconIndent = 2;    // free space left of an entry's icon
constexpr int kIconGap = 4;       // free space between an icon and its text
constexpr int kHighlightPad = 2;  // the highlight reaches this far past the text
constexpr int kArrowRows = 4;     // the arrow is 7, 5, 3 and 1 pixels wide

// The open list hangs right below the field and fills the rest of the picture exactly.
static_assert(kFieldHeight + 2 * kListFrame + kEntryCount * kEntryHeight == kHeight);
static_assert(kFieldHeight - 2 * kEdge >= kSmallIcon);
}  // namespace layout

struct Entry {
    std::string_view address;
    Icon icon;
};

// Only example.com, example.org and example.net: hosts reserved for documentation.
constexpr std::array<Entry, layout::kEntryCount> kEntries{{
    {"http://www.example.com/", Icon::Globe},
    {"http://example.org/news/", Icon::Page},
    {"https://www.example.net/docs/", Icon::Page},
    {"http://www.example.org/", Icon::Globe},
    {"http://example.com/about.html", Icon::Page},
    {"https://example.net/", Icon::Globe},
    {"http://www.example.com/help/", Icon::Page},
    {"http://example.org/faq.html", Icon::Page},
    {"https://www.example.org/login/", Icon::Page},
    {"http://www.example.net/", Icon::Globe},
    {"http://example.com/downloads/", Icon::Page},
}};

// The entry under the mouse; the closed field shows the same address, as it does when the
// list has just been opened.
constexpr std::size_t kSelectedEntry = 6;
static_assert(kSelectedEntry < kEntries.size());

void fill(QPainter& painter, const QRect& rect, QRgb rgb) {
    painter.fillRect(rect, QColor(rgb));
}

// One ring of a 3D edge: light falls from the top left, so the top and left sides take one
// colour and the bottom and right sides (corners included) the other.
void drawRing(QPainter& painter, const QRect& rect, QRgb topLeft, QRgb bottomRight) {
    fill(painter, QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
    fill(painter, QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
    fill(painter, QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    fill(painter, QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

struct Bevel {
    QRgb outerTopLeft;
    QRgb outerBottomRight;
    QRgb innerTopLeft;
    QRgb innerBottomRight;
};

constexpr Bevel kSunken{classic::kShadow, classic::kLight, classic::kDarkShadow, classic::kFace};
constexpr Bevel kRaised{classic::kFace, classic::kDarkShadow, classic::kLight, classic::kShadow};

// Draws a two-ring edge and returns what is left inside it.
QRect drawBevel(QPainter& painter, const QRect& rect, const Bevel& bevel) {
    drawRing(painter, rect, bevel.outerTopLeft, bevel.outerBottomRight);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    drawRing(painter, inner, bevel.innerTopLeft, bevel.innerBottomRight);
    return inner.adjusted(1, 1, -1, -1);
}

// A solid triangle pointing down, its widest row centred on `topCentre`.
void drawDownArrow(QPainter& painter, QPoint topCentre) {
    for (int row = 0; row < layout::kArrowRows; ++row) {
        const int halfWidth = layout::kArrowRows - 1 - row;
        fill(painter, QRect(topCentre.x() - halfWidth, topCentre.y() + row, 2 * halfWidth + 1, 1),
             classic::kText);
    }
}

void drawDropButton(QPainter& painter, const QRect& rect) {
    const QRect face = drawBevel(painter, rect, kRaised);
    fill(painter, face, classic::kFace);
    const QPoint arrowTop(rect.left() + (rect.width() - 1) / 2,
                          rect.top() + (rect.height() - layout::kArrowRows) / 2);
    drawDownArrow(painter, arrowTop);
}

// Plain, unsmoothed text, as the classic look drew it on screen.
QFont captureFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// An icon followed by its address, vertically centred in `box`. Only the text of a selected
// entry gets the highlight; its icon stays on the plain background.
void drawEntry(QPainter& painter, const QRect& box, const Entry& entry, const SmallIcons& icons,
               bool selected) {
    const QPoint iconTopLeft(box.left() + layout::kIconIndent,
                             box.top() + (box.height() - kSmallIcon) / 2);
    painter.drawImage(iconTopLeft, icons[entry.icon]);

    const int textLeft = iconTopLeft.x() + kSmallIcon + layout::kIconGap;
    const int room = box.right() - layout::kHighlightPad - textLeft;
    const QFontMetrics metrics(painter.font());
    const QString address = metrics.elidedText(
        QString::fromLatin1(entry.address.data(), qsizetype(entry.address.size())), Qt::ElideRight,
        room);
    const QRect textBox(textLeft, box.top(), metrics.horizontalAdvance(address), box.height());

    if (selected) {
        fill(painter, textBox.adjusted(-layout::kHighlightPad, 0, layout::kHighlightPad, 0),
             classic::kHighlight);
    }
    painter.setPen(QColor(selected ? classic::kHighlightText : classic::kText));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, address);
}

void drawClosedField(QPainter& painter, const QRect& rect, const SmallIcons& icons) {
    const QRect inside = drawBevel(painter, rect, kSunken);
    fill(painter, inside, classic::kWindow);
    QRect button = inside;
    button.setLeft(inside.right() - layout::kButtonWidth + 1);
    drawDropButton(painter, button);
    QRect content = inside;
    content.setRight(button.left() - 1);
    drawEntry(painter, content, kEntries[kSelectedEntry], icons, false);
}

void drawOpenList(QPainter& painter, const QRect& rect, const SmallIcons& icons) {
    drawRing(painter, rect, classic::kListFrame, classic::kListFrame);
    const QRect inside = rect.adjusted(layout::kListFrame, layout::kListFrame, -layout::kListFrame,
                                       -layout::kListFrame);
    fill(painter, inside, classic::kWindow);
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const QRect box(inside.left(), inside.top() + int(i) * layout::kEntryHeight, inside.width(),
                        layout::kEntryHeight);
        drawEntry(painter, box, kEntries[i], icons, i == kSelectedEntry);
    }
}

QImage paintReference() {
    QImage picture(layout::kWidth, layout::kHeight, QImage::Format_RGB32);
    picture.fill(QColor(classic::kWindow));
    const SmallIcons icons;

    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
    painter.setFont(captureFont());
    if (const QFontInfo used(painter.font()); used.family() != painter.font().family()) {
        qWarning(
            "make_pictures: font \"%s\" is missing, \"%s\" used instead; the picture "
            "will differ from the committed one",
            qPrintable(painter.font().family()), qPrintable(used.family()));
    }

    drawClosedField(painter, QRect(0, 0, layout::kWidth, layout::kFieldHeight), icons);
    drawOpenList(
        painter,
        QRect(0, layout::kFieldHeight, layout::kWidth, layout::kHeight - layout::kFieldHeight),
        icons);
    return picture;
}

// ---------------------------------------------------------------------------------------------
// The program icon: 32 x 32 in the 16 colours every display can show.

constexpr int kIconSize = 32;

// The classic 16-colour VGA palette, in its usual order.
constexpr std::array<QRgb, 16> kVgaPalette{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The art key of each palette entry, by index: K black, m maroon, g green, O olive, N navy,
// p purple, T teal, S silver, G grey, R red, L lime, Y yellow, B blue, F fuchsia, C cyan,
// W white.
constexpr std::string_view kVgaKeys = "KmgONpTSGRLYBFCW";
static_assert(kVgaKeys.size() == kVgaPalette.size());

// An open folder with a drop-down field in front of it; the field shows a small folder and
// a highlighted line of text, and has its arrow button at the right.
// clang-format off
constexpr std::array<std::string_view, kIconSize> kMainIconArt{
    "................................",
    "................................",
    "..KKKKKKK.......................",
    ".KWWWWWWWK......................",
    "KWYYYYYYYWKKKKKKKKKKKKKK........",
    "KWYYYYYYYYYYYYYYYYYYYYYOK.......",
    "KWYYYYYYYYYYYYYYYYYYYYYOK.......",
    "KWYYYYYYYYYYYYYYYYYYYYYOK.......",
    "KWYYYYYKKKKKKKKKKKKKKKKKKKKKKK..",
    "KWYYYYKWWWWWWWWWWWWWWWWWWWWWOK..",
    "KWYYYYKWYYYYYYYYYYYYYYYYYYYYOK..",
    "KWYYYKWYYYYYYYYYYYYYYYYYYYYOK...",
    "KWYYYKWYYYYYYYYYYYYYYYYYYYYOK...",
    "KWYYKWYYYYYYYYYYYYYYYYYYYYOK....",
    "KWYYKWYYYYYYYYYYYYYYYYYYYYOK....",
    "KWYKWYYYYYYYYYYYYYYYYYYYYOK.....",
    "KWYKWYYYYYYYYYYYYYYYYYYYYOK.....",
    "KWKWYYYYYYYYYYYYYYYYYYYYOK......",
    "KWKWYYYYYYYYYYYYYYYYYYYYOK......",
    "KKWYYYYYYYYYYYYYYYYYYYYOK.......",
    "KKWYYKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "KKWYYKWWWWWWWWWWWWWWWWWWWWWWWWGK",
    "KKOOOKWOOWWWWWNNNNNNNWWSSSSSSSGK",
    "KKKKKKOYYOOOOWNWWNWWNWWSSSSSSSGK",
    ".....KOYYYYYOWNNNNNNNWWSKKKKKSGK",
    ".....KOYYYYYOWWWWWWWWWWSSKKKSSGK",
    ".....KOOOOOOOWWWWWWWWWWSSSKSSSGK",
    ".....KWWWWWWWWWWWWWWWWWGGGGGGGGK",
    ".....KKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "................................",
    "................................",
    "................................",
};
// clang-format on
static_assert(isWellFormedArt(kMainIconArt, kIconSize, [](char key) {
    return kVgaKeys.find(key) != std::string_view::npos;
}));

// ---------------------------------------------------------------------------------------------
// The encoder of the bitmaps: a .bmp stores little-endian numbers and bottom-up rows.

constexpr quint32 kFileHeaderBytes = 14;        // the "BM" header of a .bmp file
constexpr quint32 kInfoHeaderBytes = 40;        // the bitmap info header
constexpr quint32 kRle8 = 1;                    // biCompression: BI_RLE8
constexpr qint32 kScreenPixelsPerMetre = 3780;  // 96 pixels per inch
constexpr int kLongestRun = 255;                // a count is one byte
constexpr int kShortestLiteral = 3;             // absolute mode: counts 0 to 2 are escapes

// A row as runs of one index (a count, then the index) and, between them, stretches of differing
// pixels in absolute mode (0, the count, the indices, padded to a whole 16-bit word).
void encodeRleRow(QByteArray& out, std::span<const quint8> row) {
    std::vector<quint8> literal;
    const auto flushLiteral = [&] {
        for (std::size_t at = 0; at < literal.size(); at += kLongestRun) {
            const std::size_t count = std::min<std::size_t>(kLongestRun, literal.size() - at);
            if (count < std::size_t(kShortestLiteral)) {
                for (std::size_t i = 0; i < count; ++i) {
                    out.append(char(1)).append(char(literal[at + i]));
                }
                continue;
            }
            out.append(char(0)).append(char(count));
            for (std::size_t i = 0; i < count; ++i) {
                out.append(char(literal[at + i]));
            }
            if (count % 2 != 0) {
                out.append(char(0));
            }
        }
        literal.clear();
    };
    for (std::size_t x = 0; x < row.size();) {
        std::size_t end = x + 1;
        while (end < row.size() && row[end] == row[x] && end - x < std::size_t(kLongestRun)) {
            ++end;
        }
        if (end - x == 1) {
            literal.push_back(row[x]);
        } else {
            flushLiteral();
            out.append(char(end - x)).append(char(row[x]));
        }
        x = end;
    }
    flushLiteral();
}

// At most 256 colours, listed in the order they first appear from the top left.
QByteArray encodeBmpRle8(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> colours;
    std::vector<std::vector<quint8>> rows(std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = line[x] & RGB_MASK;
            auto found = std::ranges::find(colours, colour);
            if (found == colours.end()) {
                if (colours.size() == 256) {
                    qFatal("make_pictures: a picture of more than 256 colours");
                }
                found = colours.insert(colours.end(), colour);
            }
            rows[std::size_t(y)].push_back(quint8(found - colours.begin()));
        }
    }
    QByteArray pixels;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        encodeRleRow(pixels, *row);
        pixels.append(char(0)).append(char(0));  // end of the row
    }
    pixels.append(char(0)).append(char(1));  // end of the picture

    const auto tableBytes = quint32(4 * colours.size());
    const quint32 pixelsAt = kFileHeaderBytes + kInfoHeaderBytes + tableBytes;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << pixelsAt + quint32(pixels.size()) << quint16(0) << quint16(0) << pixelsAt;
    out << kInfoHeaderBytes << qint32(rgb.width()) << qint32(rgb.height()) << quint16(1)  // planes
        << quint16(8) << kRle8 << quint32(pixels.size()) << kScreenPixelsPerMetre
        << kScreenPixelsPerMetre
        << quint32(colours.size())  // colours used: given, as some readers need it for RLE
        << quint32(0);              // important colours: all of them
    for (const QRgb colour : colours) {
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
    out.writeRawData(pixels.constData(), int(pixels.size()));
    return bytes;
}

quint8 vgaIndex(char key) {
    const auto found = kVgaKeys.find(key);
    // Never npos: clear pixels are handled by the caller and the art's keys are checked when
    // compiling.
    return found == std::string_view::npos ? 0 : quint8(found);
}

// Clear pixels get alpha 0 rather than a colour, so the icon sits on any background.
QByteArray encodePngIcon(std::span<const std::string_view, kIconSize> art) {
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSize; ++y) {
        const std::string_view row = art[std::size_t(y)];
        for (int x = 0; x < kIconSize; ++x) {
            const char key = row[std::size_t(x)];
            icon.setPixel(x, y, key == kClearKey ? qRgba(0, 0, 0, 0) : kVgaPalette[vgaIndex(key)]);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCritical("make_pictures: cannot write %s: %s", qPrintable(path),
                  qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    UseOffscreenPlatform();
    const QGuiApplication app(argc, argv);
    const QStringList arguments = ToolArguments(1, "make_pictures <output folder>");
    if (arguments.isEmpty()) {
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.exists()) {
        qCritical("make_pictures: no folder %s", qPrintable(arguments.at(1)));
        return 2;
    }

    const bool written =
        writeFile(folder.filePath(QStringLiteral("folders.bmp")), encodeBmpRle8(paintFolders())) &&
        writeFile(folder.filePath(QStringLiteral("reference.bmp")),
                  encodeBmpRle8(paintReference())) &&
        writeFile(folder.filePath(QStringLiteral("mainicon.png")), encodePngIcon(kMainIconArt));
    return written ? 0 : 1;
}
