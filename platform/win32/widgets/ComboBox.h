// The drop-down list: Windows' own combo box, which can leave the measuring and painting of its
// entries to its owner.
#pragma once

#include "Events.h"
#include "StringLists.h"
#include "graphics/Canvas.h"
#include "widgets/WinControl.h"

#include <memory>
#include <utility>
#include <vector>

class TComboBox : public TWinControl {
public:
    // csDropDownList: Windows paints the entries. csOwnerDrawVariable: the owner measures each
    // entry as it is added and paints every entry and the selection field.
    enum TComboBoxStyle { csDropDownList, csOwnerDrawVariable };
    // How many entries the open drop-down shows before it scrolls.
    static constexpr int DropDownCount = 8;

    explicit TComboBox(TWinControl* parent);
    ~TComboBox() override;

    // The style is the window's: it can be set only before the window is made.
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    TStrings& Items();
    const TStrings& Items() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    String Text() const;
    void SetText(const String& text);
    bool DroppedDown() const;
    TCanvas& Canvas() { return canvas_; }
    void SetBounds(int left, int top, int width, int height) override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // Makes the window once the definition's settings and handlers are in place: Windows asks
    // for the selection field's height while it makes it, and for each design entry's as it is
    // added.
    void Loaded();
    // Asks the owner again for the field's and each entry's height, as after a change of the
    // screen's resolution.
    void remeasure();

    bool parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override;

private:
    class EntryList;

    bool ownerDraws() const { return style_ == csOwnerDrawVariable; }
    int windowHeight() const;
    void fitFieldToHeight();
    int measureItem(int index);
    void drawItem(const void* request);

    std::unique_ptr<EntryList> items_;
    TCanvas canvas_;
    TComboBoxStyle style_ = csDropDownList;
    int itemHeight_ = 16;
    // The selection field's height as its owner measured it.
    int fieldHeight_ = 16;
    // Settings given before the window exists, applied when it is made.
    int pendingIndex_ = -1;
};
