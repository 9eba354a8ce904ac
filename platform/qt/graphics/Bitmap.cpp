#include "graphics/Bitmap.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Qt's raster engine keeps device coordinates in 16.16 fixed point, and finds a row of the surface
// it paints on by an int count of bytes. A picture scaled onto a surface that is more than 2 GiB,
// or onto places beyond 2^15 device pixels, is read and written outside its memory. Surfaces that
// large come only from a screen scale far beyond any screen's, given by a broken setting.
constexpr qreal RasterCoordinateLimit = 32767;
constexpr qreal RasterByteLimit = 2147483647;
constexpr qreal BytesPerSurfacePixel = 4;

// The width in device pixels of the surface the painter paints on: a widget's window's.
qreal surfaceWidth(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr) {
        return 0;
    }
    if (device->devType() == QInternal::Widget) {
        const QWidget* window = static_cast<const QWidget*>(device)->window();
        return window->width() * window->devicePixelRatioF();
    }
    return device->width() * device->devicePixelRatioF();
}

// The part of the target, in the painter's coordinates, that Qt's raster engine can draw a picture
// into: the whole target on any screen a window fits on.
QRectF drawablePart(const QPainter& painter, const QRectF& target) {
    const qreal rows =
        RasterByteLimit / std::max<qreal>(1, surfaceWidth(painter) * BytesPerSurfacePixel);
    const qreal bottom = std::min(RasterCoordinateLimit, std::floor(rows) - 1);
    const QRectF inRange(-RasterCoordinateLimit, -RasterCoordinateLimit, 2 * RasterCoordinateLimit,
                         RasterCoordinateLimit + bottom);
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(target);
    if (inRange.contains(onDevice)) {
        return target;
    }
    static const bool warned = [] {
        qWarning(
            "The screen's scale is too large for Qt to draw pictures everywhere in the window; "
            "only the pictures near its top left corner are drawn.");
        return true;
    }();
    Q_UNUSED(warned);
    const QRectF part = onDevice & inRange;
    return part.isEmpty() ? QRectF() : toDevice.inverted().mapRect(part) & target;
}

}  // namespace

void DrawCrisp(QPainter& painter, const QRect& target, const QImage& picture) {
    if (target.isEmpty() || picture.isNull()) {
        return;
    }
    // Qt smooths pictures it scales on any screen of more than one device pixel per pixel. A
    // picture of a few pixels smoothed to twice its size is a blur; each of its pixels is drawn
    // as a block instead, in the picture's own colours.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF whole(target);
    const QRectF part = drawablePart(painter, whole);
    if (part == whole) {
        painter.drawImage(target, picture);
    } else if (!part.isEmpty()) {
        // Only what can be seen is drawn, from the matching part of the picture.
        const qreal sx = picture.width() / whole.width();
        const qreal sy = picture.height() / whole.height();
        const QRectF source((part.left() - whole.left()) * sx, (part.top() - whole.top()) * sy,
                            part.width() * sx, part.height() * sy);
        painter.drawImage(part, picture, source);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QImage ReadPicture(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    // Without guessing, a format Qt does not read itself still loads the one plugin named for it.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

TBitmap::TBitmap() = default;
TBitmap::TBitmap(const TBitmap&) = default;
TBitmap& TBitmap::operator=(const TBitmap&) = default;
TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return impl_->image().width();
}

int TBitmap::Height() const {
    return impl_->image().height();
}

void TBitmap::SetSize(int width, int height) {
    if (width < 0 || height < 0) {
        throw Exception("Invalid bitmap size");
    }
    if (width == Width() && height == Height()) {
        return;
    }
    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    impl_->setImage(image);
}

void TBitmap::Impl::setImage(const QImage& image) {
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}
