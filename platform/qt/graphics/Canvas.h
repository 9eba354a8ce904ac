// The canvas that owner-drawn controls hand to their handlers, over a QPainter.
#pragma once

#include "Canvases.h"
#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/Bitmap.h"
#include "graphics/Fonts.h"

#include <QFont>
#include <QPalette>

#include <optional>

class QPainter;

// What a canvas draws on: the painter and palette of one paint request.
class TCanvas::Impl {
public:
    // Bound by the owning control for the length of one paint request.
    void bind(QPainter* painter, const QPalette& palette);
    void unbind();

    QPainter& painter() const;
    QColor resolve(TColor color) const { return ResolveColor(color, palette_); }
    // The Qt font to draw text of the font in.
    const QFont& textFont(const TFont& font);

private:
    QPainter* painter_ = nullptr;
    QPalette palette_;
    // The Qt font last made, and the font it was made from: making one anew for every text costs
    // a font lookup each time.
    QFont textFont_;
    std::optional<TFont> textFontSource_;
};
