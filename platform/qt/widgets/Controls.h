// The simple components: image boxes, labels and image lists.
#pragma once

#include "Components.h"
#include "core/Color.h"
#include "graphics/Bitmap.h"
#include "widgets/Control.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QWidget>

class QAccessibleInterface;

// What screen readers learn of an image box: a picture, named by its hint.
QAccessibleInterface* ImageAccessibility(const QString& className, QObject* object);

// The widget behind a TImage: paints the library image's picture.
class ImageWidget : public QWidget {
    Q_OBJECT

public:
    ImageWidget(TImage& control, QWidget* parent);

    TImage& control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TImage& control_;
};

class TImage::Impl final : public TControl::Impl {
public:
    Impl(TImage& control, QWidget* parent);

    ImageWidget& widget() const { return static_cast<ImageWidget&>(TControl::Impl::widget()); }
};

// The widget behind a TLabel.
class LabelWidget : public QLabel {
    Q_OBJECT

public:
    LabelWidget(TLabel& control, QWidget* parent);

    TLabel& control() const { return control_; }
    void setCaptionText(const QString& caption);

protected:
    void changeEvent(QEvent* event) override;

private:
    TLabel& control_;
};

class TLabel::Impl final : public TControl::Impl {
public:
    Impl(TLabel& control, QWidget* parent);

    LabelWidget& widget() const { return static_cast<LabelWidget&>(TControl::Impl::widget()); }
};

// The pictures of a TImageList, loaded from one strip, with the settings a definition gives them.
class ImageListObject : public QObject {
    Q_OBJECT

public:
    ImageListObject();

    // The pictures' size; it can change only while the list holds no pictures. The setters
    // raise an error for a value they refuse.
    int width() const { return width_; }
    void setWidth(int width);
    int height() const { return height_; }
    void setHeight(int height);
    bool masked() const { return masked_; }
    void setMasked(bool masked) { masked_ = masked; }
    TColor bkColor() const { return bkColor_; }
    void setBkColor(TColor color) { bkColor_ = color; }
    int allocBy() const { return allocBy_; }
    void setAllocBy(int allocBy);
    QImage strip() const;
    void setStrip(const QImage& strip);

    int count() const { return static_cast<int>(pictures_.size()); }
    // Sizes the bitmap to the pictures' size, starting from white, and draws the picture through
    // its mask. An index the list does not hold leaves the bitmap as it was.
    void getBitmap(int index, TBitmap* bitmap) const;

private:
    void keepSizeOfPicturesHeld(int width, int height) const;

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = clNone;
    int allocBy_ = 4;
    QList<QImage> pictures_;
};

class TImageList::Impl {
public:
    ImageListObject& object() { return object_; }
    const ImageListObject& object() const { return object_; }

private:
    ImageListObject object_;
};
