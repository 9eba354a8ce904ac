// The controls in real windows: the owner-draw protocol of the combo box, measuring while
// entries are added, image boxes, labels and the form. Needs a display (Wine on Xvfb).
#include "Surface.h"

#include "Objects.h"
#include "application/Application.h"
#include "application/CloseKey.h"
#include "shared/FormLoader.h"
#include "shared/HandlerDispatch.h"
#include "widgets/ComboBox.h"
#include "widgets/Controls.h"
#include "widgets/Form.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One call to the measuring handler as the fixture saw it: the index (-1 for the closed field),
// the height handed in before any answer, whether an object was attached yet, and how many entries
// the list held at that moment.
struct Measured {
    int index;
    int preset;
    bool hadObject;
    int count;
    // Lets whole vectors be compared in one expectation, so the number and order of the calls
    // count as much as their values.
    bool operator==(const Measured&) const = default;
};

// One call to the drawing handler. The canvas colours and font name are copied on entry, before
// the handler paints, so they show what the control had prepared.
struct Drawn {
    int index;
    TRect rect;
    TOwnerDrawState state;
    TColor brush;
    TColor fontColor;
    String fontName;
};

// A form with an owner-drawn list, its handlers recording what they are asked.
class ListWindow : public ::testing::Test {
protected:
    // The list is filled and its first entry selected before the handlers are attached. Each test
    // calls `Loaded()` itself, which leaves it room to set `answer` or swap a handler before the
    // measuring starts.
    void SetUp() override {
        SetHandlerErrorReporter([this](const String& message) { errors.push_back(message); });
        form.SetBounds(192, 107, 544, 375);
        // The form takes ownership; `list` is a plain pointer that stays valid as long as the form
        // does.
        list = form.adopt(std::make_unique<TComboBox>(&form));
        list->SetStyle(TComboBox::csOwnerDrawVariable);
        list->SetBounds(117, 132, 135, 22);
        for (const char* text : {"1", "2", "3"}) {
            list->Items().Add(text);
        }
        list->SetItemIndex(0);
        list->OnMeasureItem = [this](TWinControl*, int index, int& height) {
            // The range test has to come first: the field is measured with index -1, and `Objects`
            // throws for an index outside the list.
            const bool inList = index >= 0 && index < list->Items().Count();
            measured.push_back({index, height, inList && list->Items().Objects(index) != nullptr,
                                list->Items().Count()});
            // Without an answer the height stays at its preset, so a test that leaves `answer`
            // empty sees the control's default behaviour.
            if (answer) {
                height = *answer;
            }
        };
        list->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
            TCanvas& canvas = list->Canvas();
            drawn.push_back(
                {index, rect, state, canvas.Brush.Color, canvas.Font.Color, canvas.Font.Name});
            canvas.FillRect(rect);
        };
    }
    // The reporter holds `this`, so it is taken off before the fixture is destroyed.
    void TearDown() override { SetHandlerErrorReporter(nullptr); }

    // A drawing request as the control sends it to its parent, on a memory device context.
    void requestDrawing(Surface& surface, UINT itemId, UINT state, RECT rect) {
        // Windows sends this request to the owner-drawn control's parent, hence the form's handle
        // below. `SendMessageW` returns only once the request is handled, so `item` may live on
        // the stack and `drawn` is complete when this function ends.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(list->impl().Handle()));
        item.itemID = itemId;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = list->impl().Handle();
        item.hDC = surface.dc();
        item.rcItem = rect;
        SendMessageW(form.impl().Handle(), WM_DRAWITEM, item.CtlID,
                     reinterpret_cast<LPARAM>(&item));
    }

    TForm form;
    TComboBox* list = nullptr;
    // The height the measuring handler gives for the field and the entries alike; empty means it
    // changes nothing.
    std::optional<int> answer;
    std::vector<Measured> measured;
    std::vector<Drawn> drawn;
    std::vector<String> errors;
};

// The four expected calls show the order: first the field, with the list still empty, then each
// entry just after it was inserted. Entry 0 is measured at count 1, entry 1 at count 2 and entry 2
// at count 3, none with an object.
TEST_F(ListWindow, MakingTheWindowMeasuresTheFieldThenEachDesignEntryBeforeItsObject) {
    list->Loaded();
    const std::vector<Measured> expected{
        {-1, 16, false, 0}, {0, 16, false, 1}, {1, 16, false, 2}, {2, 16, false, 3}};
    EXPECT_EQ(measured, expected);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->Text(), String("1"));
    RECT closed{};
    GetWindowRect(list->impl().Handle(), &closed);
    EXPECT_EQ(closed.bottom - closed.top, 22) << "the closed control is as high as it was set";
}

TEST_F(ListWindow, AddObjectMeasuresBeforeTheObjectIsAttachedAndKeepsTheAnswer) {
    list->Loaded();
    list->Items().Clear();
    EXPECT_EQ(list->ItemIndex(), -1) << "clearing removes the selection";
    // Drops the calls that `Loaded()` caused, so the size checked below counts only the one made
    // by `AddObject`.
    measured.clear();
    answer = 44;
    TBitmap picture;
    EXPECT_EQ(list->Items().AddObject("0", &picture), 0);
    ASSERT_EQ(measured.size(), 1U);
    // The count is already 1 while the object is still missing: the string goes in first, is
    // measured, and only then gets its object. A handler therefore can't rely on the entry's
    // object while it measures.
    EXPECT_EQ(measured[0], (Measured{0, 16, false, 1}));
    EXPECT_EQ(list->Items().Objects(0), &picture);
    EXPECT_EQ(list->Items().Strings(0), String("0"));
    EXPECT_EQ(SendMessageW(list->impl().Handle(), CB_GETITEMHEIGHT, 0, 0), 44);
    // With one entry in the list, 1 is the first index past the end and -1 the first before the
    // start; both ends must throw.
    EXPECT_THROW(list->Items().Strings(1), Exception);
    EXPECT_THROW(list->Items().Objects(-1), Exception);
}

TEST_F(ListWindow, AnErrorInTheMeasuringHandlerIsReportedAndWhatItSetBeforeFailingStands) {
    // The height is passed by reference, so the 99 is already in the caller's variable when the
    // exception leaves the handler.
    list->OnMeasureItem = [](TWinControl*, int, int& height) {
        height = 99;
        throw Exception("measuring failed");
    };
    list->Loaded();
    // The handler fails at every measurement, for the field as well as the entries, so only the
    // first report is compared and the number is left open.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), String("measuring failed"));
    EXPECT_EQ(SendMessageW(list->impl().Handle(), CB_GETITEMHEIGHT, 0, 0), 99)
        << "what the handler set before it failed stands, as with any handler";
}

TEST_F(ListWindow, TheFieldKeepsTheHeightItsOwnerMeasured) {
    // Must be set before `Loaded()`, since the field is measured while the window is being made.
    answer = 30;
    list->Loaded();
    // Wine reports the field two pixels higher than it was set to.
    EXPECT_GE(SendMessageW(list->impl().Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 30)
        << "not cut to the room the 22 pixels of the closed control leave";
    RECT closed{};
    GetWindowRect(list->impl().Handle(), &closed);
    EXPECT_GT(closed.bottom - closed.top, 30) << "the closed control grows to hold it";
    // The same answer was given for the entries, so a row has the 30 pixels too.
    EXPECT_EQ(SendMessageW(list->impl().Handle(), CB_GETITEMHEIGHT, 0, 0), 30);
}

TEST_F(ListWindow, ANewFontReachesTheControlsBeforeTheOneTheyHadIsReleased) {
    list->Loaded();
    // A changed copy of the form's font; the doubled height makes it a different font, which needs
    // a handle of its own.
    TFont font = form.Font();
    font.SetHeight(font.Height() * 2);
    form.SetFont(font);
    // `WM_GETFONT` returns the handle the control was last given. If it still held the earlier
    // one, it would differ from the form's current handle.
    const auto shown =
        reinterpret_cast<HFONT>(SendMessageW(list->impl().Handle(), WM_GETFONT, 0, 0));
    EXPECT_EQ(shown, form.impl().fontHandle());
    LOGFONTW described{};
    // `GetObjectW` returns 0 for a handle that has been deleted, so any other result means the
    // control's font is still alive.
    EXPECT_NE(GetObjectW(shown, sizeof(described), &described), 0) << "the font still exists";
}

TEST_F(ListWindow, TheCanvasIsPreparedForEachRequestByItsState) {
    list->Loaded();
    // The Windows state bits that go in, and the state set and canvas colours the handler must
    // then see. Selection alone decides the colours; focus and the field's own bit don't change
    // them.
    struct Case {
        const char* what;
        UINT state;
        TOwnerDrawState expected;
        TColor brush;
        TColor fontColor;
    };
    const Case cases[] = {
        {"an entry", 0, {}, clWindow, clWindowText},
        {"the selected entry", ODS_SELECTED, odSelected, clHighlight, clHighlightText},
        {"the focused field", ODS_SELECTED | ODS_FOCUS | ODS_COMBOBOXEDIT,
         odSelected | odFocused | odComboBoxEdit, clHighlight, clHighlightText},
        {"the field without focus", ODS_COMBOBOXEDIT, odComboBoxEdit, clWindow, clWindowText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a size of 1 means exactly one call for this request.
        drawn.clear();
        // Painted over with something else first, as a handler of an earlier request may have.
        list->Canvas().Brush.Color = clRed;
        list->Canvas().Font.Color = clRed;
        Surface surface(40, 20);
        // The rectangle starts at row 2 rather than 0, so a handler given a rectangle moved to the
        // origin would fail the comparison below.
        requestDrawing(surface, 1, c.state, {0, 2, 40, 18});
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_EQ(drawn[0].index, 1);
        EXPECT_EQ(drawn[0].rect, (TRect{0, 2, 40, 18}));
        EXPECT_EQ(drawn[0].state, c.expected);
        EXPECT_EQ(drawn[0].brush, c.brush);
        EXPECT_EQ(drawn[0].fontColor, c.fontColor);
        EXPECT_EQ(drawn[0].fontName, form.Font().Name) << "the control's font";
    }
}

TEST_F(ListWindow, TheFocusFrameIsDrawnAfterTheHandlerOnlyForTheFocusedState) {
    list->Loaded();
    // The fixture's handler fills the rectangle with the prepared brush, which is the window
    // colour here. Any pixel of another colour must come from the frame.
    const std::uint32_t window = ColorRgb(clWindow);
    Surface plain(40, 20);
    requestDrawing(plain, 0, 0, {0, 0, 40, 16});
    // Two neighbouring pixels are checked because a dotted frame touches only every other one;
    // whichever it began with, one of these would differ.
    EXPECT_EQ(plain.at(0, 0), window);
    EXPECT_EQ(plain.at(1, 0), window);

    Surface focused(40, 20);
    requestDrawing(focused, 0, ODS_FOCUS, {0, 0, 40, 16});
    int inverted = 0;
    for (int x = 0; x < 40; ++x) {
        inverted += focused.at(x, 0) != window ? 1 : 0;
    }
    // Half of the top row's 40 pixels would be 20; the bounds leave two either way for how the
    // dots fall at the corners.
    EXPECT_GE(inverted, 18) << "a dotted frame over the handler's fill";
    EXPECT_LE(inverted, 22);
    EXPECT_EQ(focused.at(20, 8), window) << "inside the frame the handler's painting stays";
}

TEST_F(ListWindow, ARequestWithoutAnEntryIsFilledByThePlatformInTheWindowColour) {
    list->Loaded();
    // Windows reports the focused field as selected even with nothing selected in it.
    Surface surface(40, 20);
    // An item ID of -1 is how Windows asks for a combo box field with no entry to show.
    requestDrawing(surface, static_cast<UINT>(-1), ODS_SELECTED | ODS_COMBOBOXEDIT, {2, 2, 30, 18});
    EXPECT_TRUE(drawn.empty()) << "the handler is never asked for index -1";
    EXPECT_EQ(surface.at(2, 2), ColorRgb(clWindow));
    // The right and bottom edges are exclusive: for {2, 2, 30, 18} the last filled pixel is (29,
    // 17). The pixel at x = 30 keeps the grey the surface had before.
    EXPECT_EQ(surface.at(29, 17), ColorRgb(clWindow));
    EXPECT_EQ(surface.at(30, 17), 0x808080U);
}

TEST_F(ListWindow, TheControlAsksForTheFieldAndTheOpenDropDownsRows) {
    list->Loaded();
    // Together with the three design entries this makes 13, more than the drop-down shows at once,
    // so it needs its scroll bar.
    for (int i = 0; i < 10; ++i) {
        list->Items().Add(IntToStr(i));
    }
    form.Show();
    // Paints at once instead of waiting for a message loop, which this test doesn't run; otherwise
    // `drawn` could still be empty.
    UpdateWindow(list->impl().Handle());
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn.back().state.Contains(odComboBoxEdit));
    drawn.clear();
    SendMessageW(list->impl().Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    // `GetComboBoxInfo` fails unless the structure's size is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(list->impl().Handle(), &info));
    UpdateWindow(info.hwndList);
    EXPECT_TRUE(list->impl().droppedDown());
    RECT rows{};
    GetClientRect(info.hwndList, &rows);
    EXPECT_EQ(rows.bottom, TComboBox::Impl::DropDownCount * 16) << "eight rows of 16 show";
    EXPECT_NE(GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL, 0) << "the rest scroll";
    // Opening repaints the field too; the drop-down asks for the rows it shows, the first
    // eight.
    std::vector<int> rowsDrawn;
    for (const Drawn& d : drawn) {
        // Keeps the drop-down's rows and leaves out the field, whose requests carry the
        // `odComboBoxEdit` state.
        if (!d.state.Contains(odComboBoxEdit)) {
            rowsDrawn.push_back(d.index);
        }
    }
    EXPECT_EQ(rowsDrawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    SendMessageW(list->impl().Handle(), CB_SHOWDROPDOWN, FALSE, 0);
}

TEST(Form, OpensWhereItsDefinitionPlacesItSizeableWithOnShowBeforeItIsVisible) {
    TForm form;
    form.SetBounds(192, 107, 544, 375);
    form.SetCaption("Form1");
    // Empty until the handler runs, so a handler that was never called can be told apart from one
    // that found the window hidden.
    std::optional<bool> visibleInOnShow;
    form.OnShow = [&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        visibleInOnShow = IsWindowVisible(form.impl().Handle()) != FALSE;
    };
    form.Show();
    ASSERT_TRUE(visibleInOnShow.has_value());
    EXPECT_FALSE(*visibleInOnShow);
    EXPECT_TRUE(IsWindowVisible(form.impl().Handle()));
    RECT outer{};
    GetWindowRect(form.impl().Handle(), &outer);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 107);
    EXPECT_EQ(outer.right - outer.left, 544);
    EXPECT_EQ(outer.bottom - outer.top, 375);
    const LONG style = GetWindowLongW(form.impl().Handle(), GWL_STYLE);
    // `WS_OVERLAPPEDWINDOW` is several bits together; comparing the masked style with the whole
    // constant requires all of them, the sizing frame included.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    wchar_t title[16] = {};
    GetWindowTextW(form.impl().Handle(), title, 16);
    EXPECT_EQ(String(title), String("Form1"));
}

TEST(Form, AnErrorInOnShowIsReportedAndTheWindowStillShown) {
    std::vector<String> errors;
    SetHandlerErrorReporter([&](const String& message) { errors.push_back(message); });
    TForm form;
    form.OnShow = [](TObject*) {
        throw Exception("show failed");
    };
    form.Show();
    // The reporter refers to the local `errors`, so it must be gone before this test returns.
    SetHandlerErrorReporter(nullptr);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], String("show failed"));
    EXPECT_TRUE(IsWindowVisible(form.impl().Handle()));
}

// An error in OnClosed is reported like any handler's; a window that goes with its form object
// tells nothing, as the object is no longer there to hear it.
TEST(Form, OnClosedFiresWhenTheWindowIsClosedNotWhenTheFormGoes) {
    std::vector<String> errors;
    SetHandlerErrorReporter([&](const String& message) { errors.push_back(message); });
    int closings = 0;
    {
        TForm form;
        form.impl().OnClosed = [&] {
            ++closings;
            throw Exception("close failed");
        };
        // Closing destroys the window before the call returns, which is why the handle is already
        // null on the next line. The exception from `OnClosed` goes to the reporter and doesn't
        // reach this call.
        form.Close();
        EXPECT_EQ(form.impl().Handle(), nullptr);
    }
    EXPECT_EQ(closings, 1);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], String("close failed"));

    HWND window = nullptr;
    {
        TForm form;
        // A child with a window of its own, so the form goes while it still has a live control in
        // it.
        form.adopt(std::make_unique<TComboBox>(&form))->Loaded();
        form.impl().OnClosed = [&] {
            ++closings;
        };
        // Copied out because the form is gone when the handle is checked after the block.
        window = form.impl().Handle();
    }
    EXPECT_FALSE(IsWindow(window));
    // Still 1 from the first block: the second form's handler must not have run.
    EXPECT_EQ(closings, 1);
    SetHandlerErrorReporter(nullptr);
}

TEST(ImageBox, ShowsItsPictureUnscaledAtTheTopLeftClippedOnTheWindowColour) {
    TForm form;
    auto* image = form.adopt(std::make_unique<TImage>(&form));
    image->SetBounds(0, 0, 6, 4);
    TBitmap picture;
    // Wider than the box (8 against 6) and less high (2 against 4), so one picture shows both the
    // clipping at the right and the background below.
    picture.SetSize(8, 2);
    for (int i = 0; i < 16; ++i) {
        picture.impl().pixels()[i] = 0x102030U + static_cast<std::uint32_t>(i);
    }
    image->Picture().Assign(&picture);
    // Changed after `Assign`: if the box shared the pixels, the corner would now be white.
    picture.impl().pixels()[0] = 0xFFFFFFU;
    Surface surface(10, 10);
    SendMessageW(image->impl().Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc()),
                 PRF_CLIENT);
    EXPECT_EQ(surface.at(0, 0), 0x102030U) << "a copy, not the bitmap itself";
    // Pixels are numbered row by row, so (5, 1) in a picture 8 wide is 1 * 8 + 5 = 13.
    EXPECT_EQ(surface.at(5, 1), 0x102030U + 13U);
    EXPECT_EQ(surface.at(0, 2), ColorRgb(clBtnFace)) << "below the picture";
    EXPECT_EQ(surface.at(5, 3), ColorRgb(clBtnFace));
    EXPECT_EQ(surface.at(6, 0), 0x808080U) << "the box ends at its width";
}

// At twice and three times the design's resolution each of the picture's pixels is a square of
// the screen's, as on Linux; between them it keeps its pixels.
TEST(ImageBox, ShowsEachPixelAsAWholeSquareOfTheScreensAtTwiceAndThreeTimesTheResolution) {
    // The scale is the whole number of times 96 fits into the resolution: 144 is one and a half
    // times and stays at 1.
    for (const auto& [pixelsPerInch, scale] : {std::pair{144, 1}, {192, 2}, {288, 3}}) {
        SCOPED_TRACE(pixelsPerInch);
        TForm form;
        TFont font = form.Font();
        font.SetPixelsPerInch(pixelsPerInch);
        form.SetFont(font);
        auto* image = form.adopt(std::make_unique<TImage>(&form));
        // At scale 2 the 3 by 2 picture covers 6 by 4 and leaves one column and one row of
        // background. At scale 3 it would cover 9 by 6, so the box cuts it off.
        image->SetBounds(0, 0, 7, 5);
        TBitmap picture;
        picture.SetSize(3, 2);
        for (int i = 0; i < 6; ++i) {
            picture.impl().pixels()[i] = 0x102030U + static_cast<std::uint32_t>(i);
        }
        image->Picture().Assign(&picture);
        Surface surface(10, 10);
        SendMessageW(image->impl().Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc()),
                     PRF_CLIENT);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool onPicture = x < 3 * scale && y < 2 * scale;
                // Whole-number division maps a screen pixel back to its picture pixel. At scale 2,
                // (5, 3) gives row 1 and column 2, so 1 * 3 + 2 = 5, the last of the six.
                const std::uint32_t expected =
                    onPicture ? 0x102030U + static_cast<std::uint32_t>(y / scale * 3 + x / scale)
                              : ColorRgb(clBtnFace);
                EXPECT_EQ(surface.at(x, y), expected) << x << "," << y;
            }
        }
        EXPECT_EQ(surface.at(7, 0), 0x808080U) << "the box ends at its width";
    }
}

TEST(Label, SizesItselfToItsText) {
    TForm form;
    auto* label = form.adopt(std::make_unique<TLabel>(&form));
    // Far larger than the text needs, so the limits below hold only if the label replaced this
    // size with its own.
    label->SetBounds(105, 213, 500, 100);
    label->SetCaption("Form1 Form1");
    const int width = label->Width();
    EXPECT_GT(width, 20);
    EXPECT_LT(width, 200);
    EXPECT_GT(label->Height(), 8);
    EXPECT_LT(label->Height(), 30);
    EXPECT_EQ(label->Left(), 105);
    label->SetCaption("Form1 Form1 Form1 Form1");
    EXPECT_GT(label->Width(), width);
    RECT placed{};
    GetWindowRect(label->impl().Handle(), &placed);
    // The platform's window has to follow the new width too, not just the value the label reports.
    EXPECT_EQ(placed.right - placed.left, label->Width());
}

}  // namespace

namespace {

// What the error box said, read and closed from a timer, which its own message loop runs.
std::wstring errorBoxText;
// Never reset: the test expects 1 after the first error and 2 after the second.
int errorBoxesSeen = 0;

BOOL CALLBACK noteBoxText(HWND child, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    // An error box may also hold a static control for its icon, which has no text; skipping empty
    // ones keeps the message from being overwritten.
    if (std::wstring(className) == L"Static" && text[0] != L'\0') {
        *reinterpret_cast<std::wstring*>(found) = text;
    }
    // Goes on to the next child; returning FALSE would end the enumeration.
    return TRUE;
}

void CALLBACK closeErrorBox(HWND, UINT, UINT_PTR, DWORD) {
    // `#32770` is the window class of Windows' standard dialogs. Until such a box is open under
    // the application's title, a tick does nothing and the next one looks again.
    HWND box = FindWindowW(L"#32770", Application->Title().c_str());
    if (box == nullptr) {
        return;
    }
    ++errorBoxesSeen;
    EnumChildWindows(box, noteBoxText, reinterpret_cast<LPARAM>(&errorBoxText));
    // The same command a press of OK sends. It is posted, so the box closes from its own loop
    // after this callback has returned.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Runs the thread's messages for a while, as the application's loop would.
void runMessagesFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right even when the tick count wraps to 0. The time is
    // checked only between rounds, so a box that runs its own loop inside `DispatchMessageW` can
    // make this last longer.
    while (GetTickCount() - start < milliseconds) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

TEST(Application, AnErrorInAHandlerIsShownInTheStandardErrorBoxOnceTheMessageIsOver) {
    Application->Initialize();
    // A timer without a window: its ticks arrive in the thread's queue and reach the callback
    // through whichever loop dispatches them, the box's included. Windows chooses the ID, which
    // `KillTimer` needs later.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, closeErrorBox);
    Dispatch([] { throw Exception("handler failed"); });
    EXPECT_EQ(errorBoxesSeen, 0) << "not inside the handler's message";
    runMessagesFor(1500);
    EXPECT_EQ(errorBoxesSeen, 1);
    EXPECT_EQ(errorBoxText, L"handler failed");

    // The loop goes on, and the next error gets a box of its own.
    Dispatch([] { throw Exception("again"); });
    runMessagesFor(1500);
    KillTimer(nullptr, timer);
    EXPECT_EQ(errorBoxesSeen, 2);
    EXPECT_EQ(errorBoxText, L"again");
    SetHandlerErrorReporter(nullptr);
}

}  // namespace

namespace {

MSG keyMessage(HWND window, UINT message, WPARAM key, bool alt) {
    MSG result{};
    result.hwnd = window;
    result.message = message;
    result.wParam = key;
    // The low bits hold a repeat count of 1; bit 29 is the one Windows sets while Alt is held
    // down.
    result.lParam = 1 | (alt ? (1L << 29) : 0L);
    return result;
}

TEST_F(ListWindow, AltF4ClosesTheWindowFromTheListClosedOrOpenAndNoOtherKeyDoes) {
    list->Loaded();
    bool closed = false;
    form.impl().OnClosed = [&] {
        closed = true;
    };
    form.Show();
    // Each of the three messages lacks one part of Alt+F4: the Alt bit, the F4 key, or the system
    // key message that goes with Alt.
    EXPECT_FALSE(ClosesWindow(keyMessage(list->impl().Handle(), WM_SYSKEYDOWN, VK_F4, false)));
    EXPECT_FALSE(ClosesWindow(keyMessage(list->impl().Handle(), WM_SYSKEYDOWN, VK_F5, true)));
    EXPECT_FALSE(ClosesWindow(keyMessage(list->impl().Handle(), WM_KEYDOWN, VK_F4, false)));
    // Gives a close that was asked for by mistake time to take effect before the flag is checked.
    runMessagesFor(200);
    EXPECT_FALSE(closed);

    // Pressed in the open drop-down, a window of its own that the form owns.
    SendMessageW(list->impl().Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(list->impl().Handle(), &info));
    // The key message names the drop-down's window, not the form or the list, so the form has to
    // be found from there.
    EXPECT_TRUE(ClosesWindow(keyMessage(info.hwndList, WM_SYSKEYDOWN, VK_F4, true)));
    runMessagesFor(300);
    EXPECT_TRUE(closed);
    EXPECT_EQ(form.impl().Handle(), nullptr);
}

}  // namespace

namespace {

// A window of the program's kind laid out from a definition, to be moved to another resolution.
// Not the program's own TForm1: at twice the design's resolution that window is wider than the
// test's screen, and Windows would shrink it to fit. This one is a smaller window with three of
// its kinds of component, no pictures and no handlers, and fits at either resolution.
class TScaledForm : public TForm {
public:
    // Null until `LoadForm` creates the components and fills these in by the names published
    // below.
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;

    // Built once, on the first call, and shared afterwards. The names must match those in the
    // definition, as they link each component to its member.
    static const TPublication& Published() {
        static const TPublication published = TPublication("TScaledForm")
                                                  .Component("Image1", &TScaledForm::Image1)
                                                  .Component("Label1", &TScaledForm::Label1)
                                                  .Component("ComboBox1", &TScaledForm::ComboBox1);
        return published;
    }
};

// The lengths are stated for 96 pixels per inch and a text height of 13; the test scales each
// expected value from that height.
constexpr const char* ScaledDefinition = R"({
  "class": "TScaledForm", "name": "Form1",
  "properties": {
    "Left": 40, "Top": 30, "Width": 300, "Height": 200,
    "Font": {"Name": "MS Sans Serif", "Height": -11, "Charset": "DEFAULT_CHARSET"},
    "PixelsPerInch": 96, "TextHeight": 13
  },
  "components": [
    {"class": "TImage", "name": "Image1",
     "properties": {"Left": 26, "Top": 13, "Width": 52, "Height": 39}},
    {"class": "TLabel", "name": "Label1",
     "properties": {"Left": 13, "Top": 65, "Width": 100, "Height": 13, "Caption": "Text"}},
    {"class": "TComboBox", "name": "ComboBox1",
     "properties": {"Left": 13, "Top": 91, "Width": 130, "Height": 22, "Style": "csOwnerDrawVariable",
                    "ItemHeight": 16, "Items": ["1", "2"]}}
  ]
})";

int textHeightOf(const TForm& form) {
    HDC screen = GetDC(nullptr);
    // The font is selected only for the measurement. The earlier object is put back before the
    // device context is released, so the form's font isn't left selected in it.
    const HGDIOBJ previous = SelectObject(screen, form.impl().fontHandle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return static_cast<int>(metrics.tmHeight);
}

// Windows tells a window that it moved to a monitor of another resolution, with the place it
// suggests there.
void moveToResolution(TForm& form, int pixelsPerInch, RECT suggested) {
    // Both halves of `wParam` carry the resolution, across and down. The message is handled before
    // the call returns, so pointing at the by-value `suggested` is fine.
    SendMessageW(form.impl().Handle(), WM_DPICHANGED, MAKEWPARAM(pixelsPerInch, pixelsPerInch),
                 reinterpret_cast<LPARAM>(&suggested));
}

}  // namespace

TEST(Form, AnotherResolutionTakesTheSuggestedPlaceAndLaysTheWindowOutAgainByItsText) {
    TScaledForm form;
    LoadForm(form, TScaledForm::Published(), ScaledDefinition);
    const int designPpi = PixelsPerInchOf(form.impl().Handle());
    ASSERT_EQ(designPpi, 96) << "the test's system runs at the design's resolution";
    ASSERT_EQ(form.Image1->Left(), 26);

    // To twice the resolution and back: each time the font, then every length by its text.
    for (const int pixelsPerInch : {192, 96}) {
        SCOPED_TRACE(pixelsPerInch);
        // At 192 this is {100, 80, 700, 480}: the 300 by 200 window doubled, its top left corner
        // unchanged.
        const RECT suggested{100, 80, 100 + MulDiv(300, pixelsPerInch, 96),
                             80 + MulDiv(200, pixelsPerInch, 96)};
        moveToResolution(form, pixelsPerInch, suggested);
        RECT outer{};
        GetWindowRect(form.impl().Handle(), &outer);
        EXPECT_EQ(outer.left, suggested.left);
        EXPECT_EQ(outer.top, suggested.top);
        EXPECT_EQ(outer.right, suggested.right);
        EXPECT_EQ(outer.bottom, suggested.bottom);

        EXPECT_EQ(form.Font().Height(), MulDiv(-11, pixelsPerInch, 96));
        EXPECT_EQ(form.Font().PixelsPerInch(), pixelsPerInch);
        // Measured from the font actually in use, because its text height need not be exactly
        // double when the resolution doubles.
        const int text = textHeightOf(form);
        if (pixelsPerInch > 96) {
            EXPECT_GT(text, 13) << "the text grows with the resolution";
        }
        const auto scaled = [text](int length) {
            // With a text height of 26, a length of 26 becomes 26 * 26 / 13 = 52. At 13 or less
            // the design's lengths stand, so the layout is never made smaller.
            return text > 13 ? MulDiv(length, text, 13) : length;
        };
        EXPECT_EQ(form.Image1->Left(), scaled(26));
        EXPECT_EQ(form.Image1->Top(), scaled(13));
        EXPECT_EQ(form.Image1->Width(), scaled(52));
        EXPECT_EQ(form.Image1->Height(), scaled(39));
        EXPECT_EQ(form.Label1->Top(), scaled(65));
        EXPECT_EQ(form.ComboBox1->Left(), scaled(13));
        EXPECT_EQ(form.ComboBox1->Width(), scaled(130));
        EXPECT_EQ(form.ComboBox1->ItemHeight(), scaled(16));
        // The entries were measured again at the new row height, and the closed list keeps its
        // height.
        // The owner measures in its pictures' pixels, whole squares of the screen's.
        const int pixel = PixelScale(pixelsPerInch);
        // The row height is rounded down to whole picture pixels. At 192 the pixel scale is 2, so
        // with a text height of 27 the 16 becomes 33 and the row is 33 / 2 * 2 = 32.
        EXPECT_EQ(SendMessageW(form.ComboBox1->impl().Handle(), CB_GETITEMHEIGHT, 0, 0),
                  scaled(16) / pixel * pixel);
        RECT closed{};
        GetWindowRect(form.ComboBox1->impl().Handle(), &closed);
        EXPECT_EQ(closed.bottom - closed.top, scaled(22));
    }
}
