// The main window: a drop-down list whose entries show a folder picture before their text.
#pragma once

#include "widgets/ComboBox.h"
#include "widgets/Controls.h"
#include "widgets/Forms.h"

#include <memory>

class TForm1 : public TForm {
    Q_OBJECT
    // Components, set by name when the window is built from its definition.
    Q_PROPERTY(TComboBox* ComboBox1 MEMBER ComboBox1)
    Q_PROPERTY(TImageList* ImageList1 MEMBER ImageList1)
    Q_PROPERTY(TImage* Image1 MEMBER Image1)
    Q_PROPERTY(TImage* Image2 MEMBER Image2)
    Q_PROPERTY(TImage* Image3 MEMBER Image3)
    Q_PROPERTY(TLabel* Label1 MEMBER Label1)

public:
    TComboBox* ComboBox1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TLabel* Label1 = nullptr;

    // Event handlers, bound by name.
    Q_INVOKABLE void ComboBox1DrawItem(TWinControl* Control, int Index, TRect Rect,
                                       TOwnerDrawState State);
    Q_INVOKABLE void ComboBox1MeasureItem(TWinControl* Control, int Index, int& Height);
    Q_INVOKABLE void FormShow(TObject* Sender);
};

extern TForm1* Form1;

// Shared by the handlers: the two list pictures, fetched from ImageList1 each time the window is
// shown (empty before the first show), and whether the list has been filled, which arms the
// measuring of entries.
extern std::unique_ptr<TBitmap> ItemBitmap;
extern std::unique_ptr<TBitmap> SelectedBitmap;
extern bool ListReady;
