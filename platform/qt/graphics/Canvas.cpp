#include "graphics/Canvas.h"

#include "core/Exception.h"
#include "graphics/Contrast.h"

#include <QFontMetrics>
#include <QPainter>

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
    target.save();
    target.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of the outline, counted in the control's own pixels. A brush pattern
    // counts device pixels: at one device pixel to the pixel it lays the same dots, much faster
    // than one by one; on a denser screen its dots would come out finer than everything else,
    // and at a fractional scale unlike from one edge to the next.
    if (target.device()->devicePixelRatioF() == 1.0) {
        const QBrush dots(Qt::white, Qt::Dense4Pattern);
        target.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), dots);
        target.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), dots);
        target.fillRect(QRect(frame.left(), frame.top() + 1, 1, frame.height() - 2), dots);
        target.fillRect(QRect(frame.right(), frame.top() + 1, 1, frame.height() - 2), dots);
    } else {
        const auto dot = [&](int x, int y) {
            if ((x + y) % 2 != 0) {
                target.fillRect(QRect(x, y, 1, 1), Qt::white);
            }
        };
        for (int x = frame.left(); x <= frame.right(); ++x) {
            dot(x, frame.top());
            dot(x, frame.bottom());
        }
        for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
            dot(frame.left(), y);
            dot(frame.right(), y);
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
