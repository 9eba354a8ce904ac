/*
 * Puts Qt widgets behind image boxes and labels, and holds an image list as separate pictures cut
 * from one strip. An image box keeps its picture in the control, and a change to it only asks for
 * a repaint, which reads the picture then; a label keeps its caption in the widget itself. For an
 * image list, AddMasked turns the mask colour into transparency, setStrip checks and cuts the row,
 * and getBitmap later draws one picture over a background. The pictures' size must be set before
 * the strip, since the cutting goes by it.
 */
#include "widgets/Controls.h"

#include "Objects.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

#include <memory>

// Qt presents a plain widget as a filler, which screen readers pass over.
QAccessibleInterface* ImageAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* image = qobject_cast<ImageWidget*>(object)) {
        return new QAccessibleWidget(image, QAccessible::Graphic);
    }
    // Null tells Qt that this factory does not serve the object, so Qt goes on to its others.
    return nullptr;
}

ImageWidget::ImageWidget(TImage& control, QWidget* parent) : QWidget(parent), control_(control) {
    setAutoFillBackground(true);
}

void ImageWidget::paintEvent(QPaintEvent* /*event*/) {
    const TBitmap& bitmap = control_.Picture().Bitmap();
    // With no picture, only the background Qt has already filled in shows.
    if (bitmap.Empty()) {
        return;
    }
    QPainter painter(this);
    DrawCrisp(painter, bitmap.impl().image().rect(), bitmap.impl().image());
}

TImage::Impl::Impl(TImage& control, QWidget* parent)
    : TControl::Impl(std::make_unique<ImageWidget>(control, parent)) {}

TImage::TImage(TWinControl* parent)
    : TControl(std::make_unique<Impl>(*this, ParentWidget(parent))) {
    // The widget is built before this and holds just a reference to the control; it reads the
    // picture when it paints, so a change needs no more than a repaint.
    picture_.OnChange = [this] {
        impl().widget().update();
    };
}

TImage::Impl& TImage::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

String TImage::Hint() const {
    return ToString(impl().widget().accessibleName());
}

// The hint is stored nowhere but in the widget's accessible name, where Hint reads it back.
void TImage::SetHint(const String& hint) {
    impl().widget().setAccessibleName(ToQString(hint));
}

LabelWidget::LabelWidget(TLabel& control, QWidget* parent) : QLabel(parent), control_(control) {
    // Left to itself, QLabel guesses the format, and a caption that looks like markup would lose
    // its tags.
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

// The label takes the size of its new text, so a width and height set earlier do not outlast a new
// caption.
void LabelWidget::setCaptionText(const QString& caption) {
    setText(caption);
    adjustSize();
}

void LabelWidget::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The text's size depends on the font, which can also change through the parent's.
    if (event->type() == QEvent::FontChange) {
        adjustSize();
    }
}

TLabel::Impl::Impl(TLabel& control, QWidget* parent)
    : TControl::Impl(std::make_unique<LabelWidget>(control, parent)) {}

TLabel::TLabel(TWinControl* parent)
    : TControl(std::make_unique<Impl>(*this, ParentWidget(parent))) {}

TLabel::Impl& TLabel::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

String TLabel::Caption() const {
    return ToString(impl().widget().text());
}

void TLabel::SetCaption(const String& caption) {
    impl().widget().setCaptionText(ToQString(caption));
}

ImageListObject::ImageListObject() {
    pictures_.reserve(allocBy_);
}

void ImageListObject::setWidth(int width) {
    // Refused before anything is stored: setStrip divides by the width, so it must never be zero.
    if (width <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid image width %1").arg(width)));
    }
    keepSizeOfPicturesHeld(width, height_);
    width_ = width;
}

void ImageListObject::setHeight(int height) {
    if (height <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid image height %1").arg(height)));
    }
    keepSizeOfPicturesHeld(width_, height);
    height_ = height;
}

// Every copy of a picture reads as many pixels as the size says, so the pictures held, cut at the
// present size, would be read past if it changed.
void ImageListObject::keepSizeOfPicturesHeld(int width, int height) const {
    // Setting the present size again is accepted even while pictures are held.
    if (!pictures_.isEmpty() && (width != width_ || height != height_)) {
        throw Exception(
            ToString(QStringLiteral("An image list holding pictures keeps their size of %1 x %2")
                         .arg(width_)
                         .arg(height_)));
    }
}

void ImageListObject::setAllocBy(int allocBy) {
    if (allocBy <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid allocation step %1").arg(allocBy)));
    }
    allocBy_ = allocBy;
}

void ImageListObject::setStrip(const QImage& strip) {
    if (strip.isNull()) {
        pictures_.clear();
        return;
    }
    // Checked before the old pictures are dropped, so a refused strip leaves the list as it was.
    // With 16 x 16 pictures, a 64 x 16 strip holds four; one 60 wide leaves 12 over and is
    // refused.
    if (strip.height() != height_ || strip.width() % width_ != 0) {
        throw Exception(ToString(QStringLiteral("A %1 x %2 strip is not a row of %3 x %4 pictures")
                                     .arg(strip.width())
                                     .arg(strip.height())
                                     .arg(width_)
                                     .arg(height_)));
    }
    // getBitmap reads the rows as 32-bit QRgb values, so every picture held must have this format.
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    const int count = strip.width() / width_;
    pictures_.clear();
    // The strip fills the list at once, so it takes just the room it needs: rounding up to the
    // allocation step would let a definition's step claim any amount of memory.
    pictures_.reserve(count);
    // At a width of 16, picture 2 is cut from x = 32 to 47.
    for (int i = 0; i < count; ++i) {
        pictures_.append(argb.copy(i * width_, 0, width_, height_));
    }
}

void ImageListObject::getBitmap(int index, TBitmap* bitmap) const {
    if (bitmap == nullptr || index < 0 || index >= count()) {
        return;
    }
    QImage result(width_, height_, QImage::Format_RGB32);
    // This shows wherever the mask leaves a pixel out; with no background colour set it is white.
    result.fill(bkColor_.isNone() ? Qt::white : ResolveColor(bkColor_, QPalette()));
    const QImage& picture = pictures_[index];
    for (int y = 0; y < height_; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            // The mask has one bit: a pixel is either drawn whole or not at all, where Qt's
            // painter would blend it by its alpha.
            if (!masked_ || qAlpha(source[x]) >= 128) {
                // The alpha is forced to full: a masked pixel with alpha 128 is drawn solid, one
                // with 127 keeps the background, and without the mask even a transparent pixel
                // shows its colour.
                target[x] = source[x] | 0xFF000000U;
            }
        }
    }
    bitmap->impl().setImage(result);
}

// Joins the pictures back into one row, in order, with their transparency. An empty list gives a
// width of 0 and so a null image, which setStrip takes as clearing the list.
QImage ImageListObject::strip() const {
    QImage result(width_ * count(), height_, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, and drawing blends over them.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (int i = 0; i < count(); ++i) {
        painter.drawImage(i * width_, 0, pictures_[i]);
    }
    return result;
}

TImageList::TImageList() : impl_(std::make_unique<Impl>()) {}

TImageList::~TImageList() = default;

int TImageList::Width() const {
    return impl_->object().width();
}

void TImageList::SetWidth(int width) {
    impl_->object().setWidth(width);
}

int TImageList::Height() const {
    return impl_->object().height();
}

void TImageList::SetHeight(int height) {
    impl_->object().setHeight(height);
}

bool TImageList::Masked() const {
    return impl_->object().masked();
}

void TImageList::SetMasked(bool masked) {
    impl_->object().setMasked(masked);
}

TColor TImageList::BkColor() const {
    return impl_->object().bkColor();
}

void TImageList::SetBkColor(TColor color) {
    impl_->object().setBkColor(color);
}

int TImageList::AllocBy() const {
    return impl_->object().allocBy();
}

void TImageList::SetAllocBy(int allocBy) {
    impl_->object().setAllocBy(allocBy);
}

int TImageList::Count() const {
    return impl_->object().count();
}

// The strip replaces the pictures held: a definition gives an image list its pictures once.
int TImageList::AddMasked(const TBitmap* image, TColor maskColor) {
    if (image == nullptr || image->Empty()) {
        return -1;
    }
    QImage strip = image->impl().image().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ResolveColor(maskColor, QPalette()).rgb();
    // Pixels of the mask colour become transparent and the others opaque, replacing any alpha the
    // image had.
    strip.setAlphaChannel(strip.createMaskFromColor(key, Qt::MaskOutColor));
    impl_->object().setStrip(strip);
    // The strip's first picture has index 0, as the list starts over; a strip of the wrong size
    // has raised setStrip's error by now.
    return 0;
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const {
    impl_->object().getBitmap(index, bitmap);
}
