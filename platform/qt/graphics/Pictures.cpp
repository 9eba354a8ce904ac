#include "graphics/Pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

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
