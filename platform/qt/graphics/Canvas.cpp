#include "graphics/Canvas.h"

#include "core/Exception.h"
#include "graphics/Contrast.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>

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
    painter().fillRect(ToQRect(rect), resolve(Brush.Color));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key) {
    QPainter& target = painter();
    if (bitmap == nullptr || bitmap->Empty() || dest.Width() <= 0 || dest.Height() <= 0) {
        return;
    }
    QImage part = bitmap->image().copy(ToQRect(source));
    const QRgb keyRgb = resolve(key).rgb();
    const QRgb brushRgb = resolve(Brush.Color).rgb();
    const int width = part.width();
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        std::replace(line, line + width, keyRgb, brushRgb);
    }
    DrawCrisp(target, ToQRect(dest), part);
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

void TCanvas::DrawFocusRect(const TRect& rect) {
    QPainter& target = painter();
    const QRect frame = ToQRect(rect);
    if (frame.isEmpty()) {
        return;
    }
    target.save();
    target.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of the outline, counted in the control's own pixels. A brush pattern
    // counts device pixels: at one device pixel to the pixel it lays the same dots, much faster
    // than one by one.
    const qreal ratio = target.device()->devicePixelRatioF();
    if (ratio == 1.0) {
        const QBrush dots(Qt::white, Qt::Dense4Pattern);
        target.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), dots);
        target.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), dots);
        target.fillRect(QRect(frame.left(), frame.top() + 1, 1, frame.height() - 2), dots);
        target.fillRect(QRect(frame.right(), frame.top() + 1, 1, frame.height() - 2), dots);
    } else {
        // On a denser screen each dot is a square of the scale's device pixels rounded, laid from
        // the frame's corner in device pixels: at a fractional scale, pixels of the control would
        // round to one device pixel here and two there, and the edges would differ.
        const QTransform toDevice = target.deviceTransform();
        const QRectF mapped = toDevice.mapRect(QRectF(frame));
        const QRect outline(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                            QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
        const int dot = std::max(1, qRound(ratio));
        target.setWorldTransform((target.worldTransform().inverted() * toDevice).inverted());
        const int phase = (frame.left() + frame.top()) % 2;
        const int lastRow = std::max(outline.top(), outline.bottom() + 1 - dot);
        const int lastColumn = std::max(outline.left(), outline.right() + 1 - dot);
        // A square of the dots' grid, cut short where the next edge begins.
        const auto square = [&](int x, int y, int right, int bottom) {
            const int cell = (x - outline.left()) / dot + (y - outline.top()) / dot;
            if ((cell + phase) % 2 != 0) {
                target.fillRect(QRect(x, y, std::min(dot, right - x), std::min(dot, bottom - y)),
                                Qt::white);
            }
        };
        for (int x = outline.left(); x <= outline.right(); x += dot) {
            square(x, outline.top(), outline.right() + 1, lastRow);
            if (lastRow > outline.top()) {
                square(x, lastRow, outline.right() + 1, outline.bottom() + 1);
            }
        }
        for (int y = outline.top() + dot; y < lastRow; y += dot) {
            square(outline.left(), y, lastColumn, lastRow);
            if (lastColumn > outline.left()) {
                square(lastColumn, y, outline.right() + 1, lastRow);
            }
        }
    }
    target.restore();
}

double TCanvas::Contrast(TColor foreground, TColor background) const {
    return ContrastRatio(resolve(foreground), resolve(background));
}

TColor TCanvas::ReadableOn(TColor color, TColor background, double contrast) const {
    const QColor from = resolve(color);
    const QColor ground = resolve(background);
    if (ContrastRatio(from, ground) >= contrast) {
        return color;
    }
    const QColor readable = ReadableColor(from, ground, contrast);
    return TColor::Rgb(readable.red(), readable.green(), readable.blue());
}
