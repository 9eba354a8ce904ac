// Pictures: reading them, drawing them crisp, and the pixels of bitmaps.
#pragma once

#include "Bitmaps.h"
#include "core/TextConversion.h"

#include <QImage>

class QPainter;
class QRect;

// Reads a picture in the format its name's suffix gives, PNG, BMP and XPM through Qt's own
// readers. Left to guess, Qt first asks every image plugin whether it reads the format, loading
// each of them.
QImage ReadPicture(const QString& path);

// Draws the picture scaled to the target rectangle without smoothing, as pixels are drawn on a
// screen of any density.
void DrawCrisp(QPainter& painter, const QRect& target, const QImage& picture);

// A bitmap's pixels, as a QImage of 32-bit pixels (0xffrrggbb).
class TBitmap::Impl {
public:
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);

private:
    QImage image_;
};
