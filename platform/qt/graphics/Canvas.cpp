#include "graphics/Canvas.h"

#include "Objects.h"
#include "graphics/Contrast.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>

TCanvas::TCanvas() : impl_(std::make_unique<Impl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::Impl::bind(QPainter* painter, const QPalette& palette) {
    painter_ = painter;
    palette_ = palette;
}

void TCanvas::Impl::unbind() {
    painter_ = nullptr;
}

QPainter& TCanvas::Impl::painter() const {
    if (painter_ == nullptr) {
        throw Exception("Canvas does not allow drawing");
    }
    return *painter_;
}

void TCanvas::FillRect(const TRect& rect) {
    impl_->painter().fillRect(ToQRect(rect), impl_->resolve(Brush.Color));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key) {
    QPainter& target = impl_->painter();
    if (bitmap == nullptr || bitmap->Empty() || dest.Width() <= 0 || dest.Height() <= 0) {
        return;
    }
    // Qt draws nothing keyed by a colour: the key's pixels are replaced in a copy of the part.
    QImage part = bitmap->impl().image().copy(ToQRect(source));
    const QRgb keyRgb = impl_->resolve(key).rgb();
    const QRgb brushRgb = impl_->resolve(Brush.Color).rgb();
    const int width = part.width();
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        std::replace(line, line + width, keyRgb, brushRgb);
    }
    DrawCrisp(target, ToQRect(dest), part);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    QPainter& target = impl_->painter();
    const QRect outline(left, top, right - left, bottom - top);
    if (outline.isEmpty()) {
        return;
    }
    target.fillRect(outline, impl_->resolve(Pen.Color));
    target.fillRect(outline.adjusted(1, 1, -1, -1), impl_->resolve(Brush.Color));
}

const QFont& TCanvas::Impl::textFont(const TFont& font) {
    if (!textFontSource_ || !textFontSource_->sameFaceAs(font)) {
        textFont_ = ToQFont(font);
        // Small list text is drawn crisp, in exactly the colour asked for.
        textFont_.setStyleStrategy(QFont::NoAntialias);
        textFontSource_ = font;
    }
    return textFont_;
}

void TCanvas::TextOut(int x, int y, const String& Text) {
    const QString text = ToQString(Text);
    QPainter& target = impl_->painter();
    // Setting a font costs the painter a font engine lookup; a second text in the same font, as
    // an entry painted in two layers has, keeps the one it has.
    const QFont& font = impl_->textFont(Font);
    if (target.font() != font) {
        target.setFont(font);
    }
    const QFontMetrics metrics = target.fontMetrics();
    // One cell as high as the font, where Qt's opaque text mode fills each run of the text by the
    // height of the face that draws it.
    target.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                    impl_->resolve(Brush.Color));
    target.setPen(impl_->resolve(Font.Color));
    target.drawText(QPoint(x, y + metrics.ascent()), text);
}

namespace {

// Every other pixel of a line, as a texture that a brush lays from its origin. Qt's own dotted
// brush pattern counts device pixels whatever the scale; a texture scales with its brush.
const QImage& focusDots() {
    static const QImage dots = [] {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::black);
        image.setPixel(1, 0, qRgb(255, 255, 255));
        image.setPixel(0, 1, qRgb(255, 255, 255));
        return image;
    }();
    return dots;
}

}  // namespace

// Hand-laid edges, since no style's focus frame inverts what it is drawn over, and each edge's
// dots start at its own corner: the four edges look alike at a fractional scale too.
void TCanvas::DrawFocusRect(const TRect& rect) {
    QPainter& target = impl_->painter();
    const QRect frame = ToQRect(rect);
    if (frame.isEmpty()) {
        return;
    }
    target.save();
    // Drawn in device pixels: a dot is a square of the scale's device pixels rounded, from the
    // frame's corner rounded to a device pixel.
    const QTransform toDevice = target.deviceTransform();
    const QRectF mapped = toDevice.mapRect(QRectF(frame));
    const QRect outline(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                        QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
    const int dot = std::max(1, qRound(target.device()->devicePixelRatioF()));
    target.setWorldTransform((target.worldTransform().inverted() * toDevice).inverted());
    target.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QBrush dots(focusDots());
    dots.setTransform(QTransform::fromScale(dot, dot));
    // Which of the frame's pixels carry a dot follows the control's own pixels at any scale.
    const int phase = (frame.left() + frame.top()) % 2;
    const int lastRow = std::max(outline.top(), outline.bottom() + 1 - dot);
    const int lastColumn = std::max(outline.left(), outline.right() + 1 - dot);
    // An edge is a strip a dot thick; its dots follow from the frame's corner, cut short where
    // the next edge begins.
    const auto edge = [&](int left, int top, int right, int bottom) {
        if (right <= left || bottom <= top) {
            return;
        }
        const int cell = (left - outline.left()) / dot + (top - outline.top()) / dot + phase;
        target.setBrushOrigin(left - (cell & 1) * dot, top);
        target.fillRect(QRect(left, top, right - left, bottom - top), dots);
    };
    const int right = outline.right() + 1;
    const int bottom = outline.bottom() + 1;
    edge(outline.left(), outline.top(), right, std::min(outline.top() + dot, lastRow));
    if (lastRow > outline.top()) {
        edge(outline.left(), lastRow, right, bottom);
    }
    edge(outline.left(), outline.top() + dot, std::min(outline.left() + dot, lastColumn), lastRow);
    if (lastColumn > outline.left()) {
        edge(lastColumn, outline.top() + dot, right, lastRow);
    }
    target.restore();
}

double TCanvas::Contrast(TColor foreground, TColor background) const {
    return ContrastRatio(impl_->resolve(foreground), impl_->resolve(background));
}

TColor TCanvas::ReadableOn(TColor color, TColor background, double contrast) const {
    const QColor from = impl_->resolve(color);
    const QColor ground = impl_->resolve(background);
    if (ContrastRatio(from, ground) >= contrast) {
        return color;
    }
    const QColor readable = ReadableColor(from, ground, contrast);
    return TColor::Rgb(readable.red(), readable.green(), readable.blue());
}
