// The components a window holds: controls with a place on it (image boxes, labels, the drop-down
// list) and the image list their pictures come from. Each layer holds its platform's own control
// behind each one: a widget on Qt, a window on Windows.
#pragma once

#include "Bitmaps.h"
#include "Canvases.h"
#include "Events.h"
#include "Objects.h"
#include "StringLists.h"
#include "Text.h"

#include <memory>

class TWinControl;

// A component with a place on its window. Its place and size are in the window's client area, in
// pixels of the screen.
class TControl : public TObject {
public:
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

    // The platform's control behind it, which only the layer knows; each class below has its own.
    class Impl;
    Impl& impl() const { return *impl_; }

protected:
    explicit TControl(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// A control that can take the keyboard's focus.
class TWinControl : public TControl {
public:
    // The control's place when the keyboard moves the focus through its window's controls.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

protected:
    using TControl::TControl;

private:
    int tabOrder_ = -1;
};

// Shows its picture unscaled at its top-left corner, clipped to the box; the rest of the box
// shows the window colour behind it.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // A short text saying what the picture shows. It is never shown; a screen reader reads it as
    // the picture's name.
    String Hint() const;
    void SetHint(const String& hint);

    class Impl;
    Impl& impl() const;

private:
    TPicture picture_;
};

// A caption that sizes itself to its text and paints on the window colour.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    String Caption() const;
    void SetCaption(const String& caption);

    class Impl;
    Impl& impl() const;
};

// The drop-down list, which can leave the measuring and painting of its entries to its owner.
class TComboBox : public TWinControl {
public:
    // csDropDownList: the platform paints the entries. csOwnerDrawVariable: the owner measures
    // each entry as it is added and paints every entry and the selection field.
    enum TComboBoxStyle { csDropDownList, csOwnerDrawVariable };

    explicit TComboBox(TWinControl* parent);

    TComboBoxStyle Style() const;
    void SetStyle(TComboBoxStyle style);
    // The height of the selection field and of every entry the owner does not measure; at least 1.
    int ItemHeight() const;
    void SetItemHeight(int height);
    TStrings& Items();
    const TStrings& Items() const;
    // The selected entry, or -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The selected entry's text; setting it selects the entry of that text, or none.
    String Text() const;
    void SetText(const String& text);
    // What the owner paints an entry on, bound to the platform's surface only while it does.
    TCanvas& Canvas() { return canvas_; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // Called once the definition's settings and handlers are in place: the list asks its owner
    // for the selection field's height, and the entries' where it already holds some.
    void Loaded();

    class Impl;
    Impl& impl() const;

private:
    TCanvas canvas_;
};

// A row of equally sized pictures, each with a one-bit mask.
class TImageList : public TObject {
public:
    TImageList();
    ~TImageList() override;
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;

    // The pictures' size; it can change only while the list holds no pictures.
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    bool Masked() const;
    void SetMasked(bool masked);
    TColor BkColor() const;
    void SetBkColor(TColor color);
    int AllocBy() const;
    void SetAllocBy(int allocBy);

    int Count() const;
    // Cuts the picture into pictures of the list's size, left to right, and adds them; their
    // pixels of the mask colour are transparent. Returns the index of the first one added.
    int AddMasked(const TBitmap* image, TColor maskColor);
    // Sizes the bitmap to the pictures' size, starting from white, and draws the picture through
    // its mask. An index the list does not hold leaves the bitmap as it was.
    void GetBitmap(int index, TBitmap* bitmap) const;

    // The platform's list behind it, which only the layer knows.
    class Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
