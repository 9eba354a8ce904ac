#include "widgets/Controls.h"

#include "Objects.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

// Qt presents a plain widget as a filler, which screen readers pass over.
QAccessibleInterface* ImageAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* image = qobject_cast<TImage*>(object)) {
        return new QAccessibleWidget(image, QAccessible::Graphic);
    }
    return nullptr;
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    picture_.OnChange = [this] {
        update();
    };
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    const TBitmap& bitmap = picture_.Bitmap();
    if (bitmap.Empty()) {
        return;
    }
    QPainter painter(this);
    DrawCrisp(painter, bitmap.impl().image().rect(), bitmap.impl().image());
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void TLabel::setCaptionText(const QString& caption) {
    setText(caption);
    adjustSize();
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        adjustSize();
    }
}

TImageList::TImageList(QObject* parent) : QObject(parent) {
    pictures_.reserve(allocBy_);
}

void TImageList::SetWidth(int width) {
    if (width <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid image width %1").arg(width)));
    }
    keepSizeOfPicturesHeld(width, height_);
    width_ = width;
}

void TImageList::SetHeight(int height) {
    if (height <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid image height %1").arg(height)));
    }
    keepSizeOfPicturesHeld(width_, height);
    height_ = height;
}

// Every copy of a picture reads as many pixels as the size says, so the pictures held, cut at the
// present size, would be read past if it changed.
void TImageList::keepSizeOfPicturesHeld(int width, int height) const {
    if (!pictures_.isEmpty() && (width != width_ || height != height_)) {
        throw Exception(
            ToString(QStringLiteral("An image list holding pictures keeps their size of %1 x %2")
                         .arg(width_)
                         .arg(height_)));
    }
}

void TImageList::SetAllocBy(int allocBy) {
    if (allocBy <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid allocation step %1").arg(allocBy)));
    }
    allocBy_ = allocBy;
}

void TImageList::setStrip(const QImage& strip) {
    if (strip.isNull()) {
        pictures_.clear();
        return;
    }
    if (strip.height() != height_ || strip.width() % width_ != 0) {
        throw Exception(ToString(QStringLiteral("A %1 x %2 strip is not a row of %3 x %4 pictures")
                                     .arg(strip.width())
                                     .arg(strip.height())
                                     .arg(width_)
                                     .arg(height_)));
    }
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    const int count = strip.width() / width_;
    pictures_.clear();
    // The strip fills the list at once, so it takes just the room it needs: rounding up to the
    // allocation step would let a definition's step claim any amount of memory.
    pictures_.reserve(count);
    for (int i = 0; i < count; ++i) {
        pictures_.append(argb.copy(i * width_, 0, width_, height_));
    }
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const {
    if (bitmap == nullptr || index < 0 || index >= Count()) {
        return;
    }
    QImage result(width_, height_, QImage::Format_RGB32);
    result.fill(bkColor_.isNone() ? Qt::white : ResolveColor(bkColor_, QPalette()));
    const QImage& picture = pictures_[index];
    for (int y = 0; y < height_; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            // The mask has one bit: a pixel is either drawn whole or not at all, where Qt's
            // painter would blend it by its alpha.
            if (!masked_ || qAlpha(source[x]) >= 128) {
                target[x] = source[x] | 0xFF000000U;
            }
        }
    }
    bitmap->impl().setImage(result);
}

QImage TImageList::strip() const {
    QImage result(width_ * Count(), height_, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (int i = 0; i < Count(); ++i) {
        painter.drawImage(i * width_, 0, pictures_[i]);
    }
    return result;
}
