// The drop-down list over Windows: Windows' own combo box, which can leave the measuring and
// painting of its entries to its owner.
#pragma once

#include "Components.h"
#include "widgets/Control.h"

#include <memory>

class TComboBox::Impl : public TControl::Impl {
public:
    // How many entries the open drop-down shows before it scrolls.
    static constexpr int DropDownCount = 8;

    Impl(TComboBox& owner, TWinControl* parent);
    ~Impl() override;

    TStrings& items();
    bool droppedDown() const;
    void setBounds(int left, int top, int width, int height) override;
    // Makes the window: Windows asks for the selection field's height while it makes it, and for
    // each design entry's as it is added.
    void makeWindow();
    // Asks the owner again for the field's and each entry's height, as after a change of the
    // screen's resolution.
    void remeasure();
    void resolutionChanged() override { remeasure(); }

    bool parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override;

    TComboBoxStyle style_ = csDropDownList;
    int itemHeight_ = 16;
    // Settings given before the window exists, applied when it is made.
    int pendingIndex_ = -1;

private:
    class EntryList;

    bool ownerDraws() const { return style_ == csOwnerDrawVariable; }
    int windowHeight() const;
    void fitFieldToHeight();
    int measureItem(int index);
    void drawItem(const void* request);

    TComboBox& owner_;
    std::unique_ptr<EntryList> items_;
    // The selection field's height as its owner measured it.
    int fieldHeight_ = 16;
};
