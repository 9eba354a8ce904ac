// Pictures: reading them, drawing them crisp, bitmaps and what image boxes show.
#pragma once

#include "Objects.h"
#include "core/TextConversion.h"

#include <QImage>

#include <functional>

class QPainter;
class QRect;

// Reads a picture in the format its name's suffix gives, PNG, BMP and XPM through Qt's own
// readers. Left to guess, Qt first asks every image plugin whether it reads the format, loading
// each of them.
QImage ReadPicture(const QString& path);

// Draws the picture scaled to the target rectangle without smoothing, as pixels are drawn on a
// screen of any density.
void DrawCrisp(QPainter& painter, const QRect& target, const QImage& picture);

// An in-memory picture. A new bitmap is empty (0 x 0).
class TBitmap : public TObject {
public:
    TBitmap() = default;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);

private:
    QImage image_;
};

// What an image box shows; always holds its own copy.
class TPicture {
public:
    void Assign(const TBitmap* source);

    const TBitmap& Bitmap() const { return bitmap_; }
    void setImage(const QImage& image);

    std::function<void()> OnChange;

private:
    TBitmap bitmap_;
};
