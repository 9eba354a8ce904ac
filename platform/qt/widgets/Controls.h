// The simple components: image boxes, labels and image lists.
#pragma once

#include "core/Color.h"
#include "core/Loadable.h"
#include "graphics/Bitmap.h"

#include <QLabel>
#include <QList>
#include <QWidget>

class QAccessibleInterface;

// What screen readers learn of an image box: a picture, named by its hint.
QAccessibleInterface* ImageAccessibility(const QString& className, QObject* object);

// Shows its picture unscaled at its top-left corner, clipped to the box; the rest of the box
// shows the window colour behind it.
class TImage : public QWidget, public TObject {
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ pictureImage WRITE setPictureImage)
    Q_PROPERTY(QString Hint READ accessibleName WRITE setAccessibleName)

public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    QImage pictureImage() const { return picture_.Bitmap().impl().image(); }
    void setPictureImage(const QImage& image) {
        picture_.Bitmap().impl().setImage(image);
        picture_.Changed();
    }
    // A short text saying what the picture shows. It is never shown as a tooltip; a screen
    // reader reads it as the picture's name.
    String Hint() const { return ToString(accessibleName()); }
    void SetHint(const String& hint) { setAccessibleName(ToQString(hint)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
};

// A caption that sizes itself to its text and paints on the window colour.
class TLabel : public QLabel, public TObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setCaptionText)

public:
    explicit TLabel(QWidget* parent = nullptr);

    String Caption() const { return ToString(text()); }
    void SetCaption(const String& caption) { setCaptionText(ToQString(caption)); }
    void setCaptionText(const QString& caption);

protected:
    void changeEvent(QEvent* event) override;
};

// A row of equally sized pictures, each with a one-bit mask, loaded from one strip.
class TImageList : public QObject, public TObject, public TRefusingSettings {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE loadWidth)
    Q_PROPERTY(int Height READ Height WRITE loadHeight)
    Q_PROPERTY(bool Masked READ Masked WRITE SetMasked)
    Q_PROPERTY(TColor BkColor READ BkColor WRITE SetBkColor)
    Q_PROPERTY(int AllocBy READ AllocBy WRITE loadAllocBy)
    // Set last: the strip is cut into pictures of the size set before it.
    Q_PROPERTY(QImage Bitmap READ strip WRITE loadStrip)

public:
    explicit TImageList(QObject* parent = nullptr);

    // The pictures' size; it can change only while the list holds no pictures.
    int Width() const { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);
    bool Masked() const { return masked_; }
    void SetMasked(bool masked) { masked_ = masked; }
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor color) { bkColor_ = color; }
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int allocBy);
    QImage strip() const;
    void setStrip(const QImage& strip);
    // The loader's way in to the settings above that can refuse a value.
    void loadWidth(int width) {
        refusable([&] { SetWidth(width); });
    }
    void loadHeight(int height) {
        refusable([&] { SetHeight(height); });
    }
    void loadAllocBy(int allocBy) {
        refusable([&] { SetAllocBy(allocBy); });
    }
    void loadStrip(const QImage& strip) {
        refusable([&] { setStrip(strip); });
    }

    int Count() const { return static_cast<int>(pictures_.size()); }
    // Sizes the bitmap to the pictures' size, starting from white, and draws the picture through
    // its mask. An index the list does not hold leaves the bitmap as it was.
    void GetBitmap(int index, TBitmap* bitmap) const;

private:
    void keepSizeOfPicturesHeld(int width, int height) const;

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = clNone;
    int allocBy_ = 4;
    QList<QImage> pictures_;
};
