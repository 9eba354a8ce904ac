#include "Graphics.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>

const String SystemChineseFace = QStringLiteral("宋体");

namespace {

constexpr int PointsPerInch = 72;
constexpr int DesignPixelsPerInch = 96;

// Rounds half away from zero, as integer scaling of font heights has always done.
int mulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// WCAG 2's relative luminance of an sRGB colour.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor mixed(const QColor& from, const QColor& towards, double share) {
    const auto channel = [share](int a, int b) {
        return a + qRound((b - a) * share);
    };
    return QColor(channel(from.red(), towards.red()), channel(from.green(), towards.green()),
                  channel(from.blue(), towards.blue()));
}

// The installed face Qt would use for a face name: the name itself when installed, otherwise its
// first installed substitute; the name unchanged when there is none. Qt, given a face that is not
// installed, asks fontconfig for a sorted list of every face before it tries the substitutes;
// asking for the installed face gives the same glyphs without that. Faces are installed or
// removed only between runs, so each name is looked up once.
String installedFace(const String& name) {
    static std::map<String, String> resolved;
    if (const auto found = resolved.find(name); found != resolved.end()) {
        return found->second;
    }
    const QStringList installed = QFontDatabase::families();
    String face = name;
    for (const QString& candidate : QStringList{name} + QFont::substitutes(name)) {
        const auto match =
            std::find_if(installed.begin(), installed.end(), [&](const QString& family) {
                return family.compare(candidate, Qt::CaseInsensitive) == 0;
            });
        if (match != installed.end()) {
            face = *match;
            break;
        }
    }
    resolved.emplace(name, face);
    return face;
}

}  // namespace

void DrawCrisp(QPainter& painter, const QRect& target, const QImage& picture) {
    // Qt smooths pictures it scales on any screen of more than one device pixel per pixel. A
    // picture of a few pixels smoothed to twice its size is a blur; each of its pixels is drawn
    // as a block instead, in the picture's own colours.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QImage ReadPicture(const String& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    // Without guessing, a format Qt does not read itself still loads the one plugin named for it.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QColor TColor::resolve(const QPalette& palette) const {
    switch (kind_) {
        case Kind::Rgb:
            return QColor::fromRgb(static_cast<QRgb>(value_));
        case Kind::System:
            return palette.color(QPalette::Active, role());
        case Kind::None:
            break;
    }
    return Qt::transparent;
}

int TFont::ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : DesignPixelsPerInch;
}

int TFont::Size() const {
    return -mulDiv(height_, PointsPerInch, ScreenPixelsPerInch());
}

void TFont::SetSize(int points) {
    height_ = -mulDiv(points, ScreenPixelsPerInch(), PointsPerInch);
}

QFont TFont::toQFont() const {
    QFont font(installedFace(Name));
    // Characters the face lacks come from the system's Chinese face, as on the system the
    // program was made for, rather than from whatever face the user's language would suggest.
    if (Name != SystemChineseFace) {
        font.setFamilies({installedFace(Name), installedFace(SystemChineseFace)});
    }
    font.setPixelSize(std::max(1, std::abs(height_)));
    font.setBold((Style & fsBold) != 0);
    font.setItalic((Style & fsItalic) != 0);
    font.setUnderline((Style & fsUnderline) != 0);
    font.setStrikeOut((Style & fsStrikeOut) != 0);
    return font;
}

TFont TFont::fromQFont(const QFont& font, TColor color) {
    TFont result;
    result.Name = font.family();
    result.Color = color;
    result.height_ = font.pixelSize() > 0
                         ? -font.pixelSize()
                         : -static_cast<int>(std::lround(font.pointSizeF() * ScreenPixelsPerInch() /
                                                         PointsPerInch));
    result.Style = (font.bold() ? fsBold : 0U) | (font.italic() ? fsItalic : 0U) |
                   (font.underline() ? fsUnderline : 0U) | (font.strikeOut() ? fsStrikeOut : 0U);
    return result;
}

void TBitmap::setImage(const QImage& image) {
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

void TPicture::Assign(const TBitmap* source) {
    bitmap_.setImage(source != nullptr ? source->image() : QImage());
    if (OnChange) {
        OnChange();
    }
}

void TPicture::setImage(const QImage& image) {
    bitmap_.setImage(image);
    if (OnChange) {
        OnChange();
    }
}

void TCanvas::bind(QPainter* painter, const QPalette& palette) {
    painter_ = painter;
    palette_ = palette;
}

void TCanvas::unbind() {
    painter_ = nullptr;
}

QPainter& TCanvas::painter() const {
    if (painter_ == nullptr) {
        throw Exception(QStringLiteral("Canvas does not allow drawing"));
    }
    return *painter_;
}

void TCanvas::FillRect(const TRect& rect) {
    painter().fillRect(rect.toQRect(), resolve(Brush.Color));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key) {
    QPainter& target = painter();
    if (bitmap == nullptr || bitmap->Empty() || dest.Width() <= 0 || dest.Height() <= 0) {
        return;
    }
    QImage part = bitmap->image().copy(source.toQRect());
    const QRgb keyRgb = resolve(key).rgb();
    const QRgb brushRgb = resolve(Brush.Color).rgb();
    const int width = part.width();
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        std::replace(line, line + width, keyRgb, brushRgb);
    }
    DrawCrisp(target, dest.toQRect(), part);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    QPainter& target = painter();
    const QRect outline(left, top, right - left, bottom - top);
    if (outline.isEmpty()) {
        return;
    }
    target.fillRect(outline, resolve(Pen.Color));
    target.fillRect(outline.adjusted(1, 1, -1, -1), resolve(Brush.Color));
}

const QFont& TCanvas::textFont() {
    auto source = std::make_tuple(Font.Name, Font.Height(), Font.Style);
    if (textFontSource_ != source) {
        textFont_ = Font.toQFont();
        // Small list text is drawn crisp, in exactly the colour asked for.
        textFont_.setStyleStrategy(QFont::NoAntialias);
        textFontSource_ = std::move(source);
    }
    return textFont_;
}

void TCanvas::TextOut(int x, int y, const String& text) {
    QPainter& target = painter();
    // Setting a font costs the painter a font engine lookup; a second text in the same font, as
    // an entry painted in two layers has, keeps the one it has.
    const QFont& font = textFont();
    if (target.font() != font) {
        target.setFont(font);
    }
    const QFontMetrics metrics = target.fontMetrics();
    target.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                    resolve(Brush.Color));
    target.setPen(resolve(Font.Color));
    target.drawText(QPoint(x, y + metrics.ascent()), text);
}

double TCanvas::Contrast(TColor foreground, TColor background) const {
    return contrastRatio(resolve(foreground), resolve(background));
}

TColor TCanvas::ReadableOn(TColor colour, TColor background, double contrast) const {
    const QColor from = resolve(colour);
    const QColor ground = resolve(background);
    if (contrastRatio(from, ground) >= contrast) {
        return colour;
    }
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor& towards =
        contrastRatio(white, ground) >= contrastRatio(black, ground) ? white : black;
    // The least share of white or black that reads, to a 1/256 step: contrast grows with it.
    int low = 0;
    int high = 256;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (contrastRatio(mixed(from, towards, middle / 256.0), ground) >= contrast) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const QColor readable = mixed(from, towards, low / 256.0);
    return TColor::Rgb(readable.red(), readable.green(), readable.blue());
}
