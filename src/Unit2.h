// The main window: a drop-down list whose entries show a folder picture before their text.
#pragma once

#include "Components.h"
#include "Forms.h"

#include <memory>

class TForm1 : public TForm {
public:
    // Components, set by name when the window is built from its definition.
    TComboBox* ComboBox1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TLabel* Label1 = nullptr;

    // Event handlers, bound by name.
    void ComboBox1DrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void ComboBox1MeasureItem(TWinControl* Control, int Index, int& Height);
    void FormShow(TObject* Sender);

    // The components and handlers above, by the names the window's definition gives them.
    static const TPublication& Published();
};

extern TForm1* Form1;

// Shared by the handlers: the two list pictures, fetched from ImageList1 each time the window is
// shown (empty before the first show), and whether the list has been filled, which arms the
// measuring of entries.
extern std::unique_ptr<TBitmap> ItemBitmap;
extern std::unique_ptr<TBitmap> SelectedBitmap;
extern bool ListReady;
