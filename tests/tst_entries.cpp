// How the list's entries and its selection field are measured and painted, and how the
// drop-down behaves under the mouse and the keyboard.
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>

using namespace EntryColumns;

// Every test works on a window of its own that is already shown. Some call the handlers through
// paintEntry or directly and check the result, others drive the real widget with mouse and keys
// and compare grabbed pixels.
class EntriesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so a selection
    // or an added entry does not carry over to the next one.
    void init() { form = showForm(); }
    void cleanup() { form.reset(); }

    void entryColumns_data();
    void entryColumns();
    void emptyPictureGivesNoWidth();
    void keyColorShowsTheBrushOfItsPass();
    void focusFrameIsDottedAroundTheEntry();
    void fieldFollowsFocus();
    void measuring();
    void listFaceIsTheFirstInstalledSubstitute();
    void dropDownShowsEightRowsAndScrolls();
    void hoverSelectsOnlyThatRowAndClickPicksIt();
    void listBuiltBeforeItFirstOpensIsOwnerDrawn();
    void keyboardInTheOpenList();

private:
    // System colours such as clWindow depend on the palette, so expected pixels are resolved
    // against the palette of the list itself.
    QRgb color(TColor c) const {
        return ResolveColor(c, QtWidgetOf(form->ComboBox1)->palette()).rgb();
    }

    std::unique_ptr<TForm1> form;
};

void EntriesTest::entryColumns_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<unsigned>("state");
    QTest::newRow("entry") << 16 << 0U;
    // The cast matters: QTest checks a value's type against its column, and the column is
    // unsigned, not the type of the flag.
    QTest::newRow("selected entry") << 16 << unsigned(odSelected);
    QTest::newRow("tall entry") << 44 << 0U;
    QTest::newRow("tall selected entry") << 44 << unsigned(odSelected);
    QTest::newRow("field") << 16 << unsigned(odComboBoxEdit);
    QTest::newRow("selected field") << 16 << unsigned(odComboBoxEdit | odSelected);
}

// Columns 0-15 the folder on white, 16-20 the fill colour, then the window-coloured text area
// with the text from column 22 at the row's top; the selected entry shows only the second pass.
void EntriesTest::entryColumns() {
    QFETCH(int, height);
    QFETCH(unsigned, state);
    const bool selected = (state & odSelected) != 0;
    const QImage row = paintEntry(form->ComboBox1, 4, height, state);
    const QRgb fill = color(selected ? clHighlight : clWindow);
    const QRgb textColor = selected ? qRgb(0, 0, 255) : qRgb(0, 0, 0);
    // Returns nothing if the row fits the layout, otherwise a text that describes the first
    // mismatch.
    const auto fault = checkEntryLayout(row, selected ? *SelectedBitmap : *ItemBitmap, fill,
                                        color(clWindow), textColor, PictureWidth);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
    // Black text from the first pass must be fully covered by the second. The search starts right
    // of the picture, so the picture's own pixels do not count.
    if (selected) {
        QCOMPARE(findColor(row, qRgb(0, 0, 0), PictureWidth).count, 0);
    }
    // In a palette where both colours are equal, the checks above could not tell a selected row
    // from a plain one.
    QVERIFY(fill != color(clWindow) || !selected);
}

void EntriesTest::emptyPictureGivesNoWidth() {
    // The bitmaps live outside the form, so the old ones are kept here and put back before the
    // check, which leaves the function if it fails.
    auto item = std::exchange(ItemBitmap, std::make_unique<TBitmap>());
    auto open = std::exchange(SelectedBitmap, std::make_unique<TBitmap>());
    const QImage row = paintEntry(form->ComboBox1, 2, 16, odSelected);
    // With width 0 everything moves left by 16: the fill takes columns 0-4, the text area starts
    // at 5 and the text at 6.
    const auto fault = checkEntryLayout(row, *SelectedBitmap, color(clHighlight), color(clWindow),
                                        qRgb(0, 0, 255), 0);
    ItemBitmap = std::move(item);
    SelectedBitmap = std::move(open);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

void EntriesTest::keyColorShowsTheBrushOfItsPass() {
    QImage withKey = ItemBitmap->impl().image();
    // The key pixels of the two pictures lie at different places. If the second pass merely
    // skipped its key pixel, (4, 6) would still show what the first pass drew there.
    withKey.setPixel(3, 5, qRgb(255, 0, 0));
    ItemBitmap->impl().setImage(withKey);
    QImage openWithKey = SelectedBitmap->impl().image();
    openWithKey.setPixel(4, 6, qRgb(255, 0, 0));
    SelectedBitmap->impl().setImage(openWithKey);

    QCOMPARE(paintEntry(form->ComboBox1, 0, 16, 0).pixel(3, 5), color(clWindow));
    // The second pass copies with the window-coloured brush the first pass left behind.
    QCOMPARE(paintEntry(form->ComboBox1, 0, 16, odSelected).pixel(4, 6), color(clWindow));

    // Whatever brush is current is what shows through.
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas;
    // The canvas borrows the painter from bind until unbind.
    canvas.impl().bind(&painter, QtWidgetOf(form->ComboBox1)->palette());
    canvas.Brush.Color = clHighlight;
    // Covers the whole image, which was never filled, so both pixels read below have been written.
    canvas.BrushCopy(Bounds(0, 0, 16, 16), ItemBitmap.get(), Bounds(0, 0, 16, 16), clRed);
    canvas.impl().unbind();
    QCOMPARE(image.pixel(3, 5), color(clHighlight));
    QCOMPARE(image.pixel(0, 0), ItemBitmap->impl().image().pixel(0, 0));
}

void EntriesTest::focusFrameIsDottedAroundTheEntry() {
    const QImage plain = paintEntry(form->ComboBox1, 1, 16, odSelected);
    // The same entry is painted twice, differing only in odFocused, so each differing pixel
    // belongs to the focus frame.
    const QImage framed = paintEntry(form->ComboBox1, 1, 16, odSelected | odFocused);
    int changedOnBorder = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < EntryRowWidth; ++x) {
            const bool border = x == 0 || y == 0 || x == EntryRowWidth - 1 || y == 15;
            const bool changed = plain.pixel(x, y) != framed.pixel(x, y);
            QVERIFY2(border || !changed, "the focus frame reaches inside the entry");
            if (changed) {
                // The frame inverts the colour and leaves alpha alone: white 0xFFFFFFFF turns into
                // 0xFF000000.
                QCOMPARE(framed.pixel(x, y), plain.pixel(x, y) ^ 0x00FFFFFFU);
                ++changedOnBorder;
            }
        }
    }
    // Every other pixel of the outline.
    const int outline = 2 * EntryRowWidth + 2 * 14;
    // The outline counts the top and bottom rows in full and the sides without their corners, 14
    // pixels each. The leeway of 2 allows for where the dots fall at the corners.
    QVERIFY(changedOnBorder >= outline / 2 - 2 && changedOnBorder <= outline / 2 + 2);
}

// The closed list paints its selection as selected only while it has the focus.
void EntriesTest::fieldFollowsFocus() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    combo->SetItemIndex(3);
    const QRect field = widget->fieldRect();
    QCOMPARE(field.height(), 16);

    widget->setFocus();
    // Focus arrives through the event loop, so it is waited for before the picture is taken.
    QTRY_VERIFY(widget->hasFocus());
    // Cut to the field, so the coordinates below count from the field's own corner.
    QImage shown = grabImage(widget).copy(field);
    for (int y = 0; y < 16; ++y) {
        for (int x = 1; x < 15; ++x) {
            if (y > 0 && y < 15) {  // inside the focus frame
                QCOMPARE(shown.pixel(x, y), SelectedBitmap->impl().image().pixel(x, y));
            }
        }
    }
    // How many pixels are pure blue depends on the face and its smoothing, so only a small minimum
    // is asked for.
    QVERIFY(findColor(shown, qRgb(0, 0, 255), Text).count > 10);

    widget->clearFocus();
    QTRY_VERIFY(!widget->hasFocus());
    shown = grabImage(widget).copy(field);
    // Without the focus there is no frame, so the whole picture can be compared, edges included.
    QCOMPARE(shown.copy(0, 0, 16, 16), ItemBitmap->impl().image());
    QVERIFY(findColor(shown, qRgb(0, 0, 0), Text).count > 10);
    QCOMPARE(findColor(shown, qRgb(0, 0, 255), 0).count, 0);

    // -1 means no selection: neither picture nor text may remain, so every pixel has the window
    // colour.
    combo->SetItemIndex(-1);
    shown = grabImage(widget).copy(field);
    QCOMPARE(findColor(shown, color(clWindow), 0).count, shown.width() * shown.height());
    // Focused, an empty field shows only the focus frame.
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    // One pixel is cut off on each side to leave out the frame.
    shown = grabImage(widget).copy(field.adjusted(1, 1, -1, -1));
    QCOMPARE(findColor(shown, color(clWindow), 0).count, shown.width() * shown.height());
}

void EntriesTest::measuring() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    // Calls the handler directly, with the height preset to ItemHeight; a handler that leaves it
    // alone therefore gives 16.
    const auto measure = [&](int index) {
        int height = combo->ItemHeight();
        form->ComboBox1MeasureItem(combo, index, height);
        return height;
    };
    // Every entry was appended before the list was ready.
    for (int i = 0; i < 10; ++i) {
        // The widget keeps the height measured on appending, so it still says 16 although the
        // handler, asked again below, now answers 44.
        QCOMPARE(widget->itemHeightAt(i), 16);
    }
    QCOMPARE(measure(0), 44);
    // -1 stands for the selection field, and 10 is one past the last entry, as the ten entries are
    // 0 to 9.
    QCOMPARE(measure(-1), 16);
    QCOMPARE(measure(10), 16);
    // An entry is measured while it is appended, before its object is attached.
    combo->Items().AddObject("10", ItemBitmap.get());
    QCOMPARE(widget->itemHeightAt(10), 23);
    // Now the object is attached, so the same entry measures 44 instead of 23. Entry 11 has no
    // object and stays at 23.
    QCOMPARE(measure(10), 44);
    combo->Items().Add("11");
    QCOMPARE(measure(11), 23);

    // While this flag is down the handler keeps the preset height, which is why the first ten
    // entries were stored with 16.
    ListReady = false;
    QCOMPARE(measure(0), 16);
    ListReady = true;
}

// Without any of the Song-style faces the list still paints, in whatever face Qt finds.
void EntriesTest::listFaceIsTheFirstInstalledSubstitute() {
    QStringList installed;
    for (const QString& family : QFontDatabase::families()) {
        installed.append(family.toLower());  // Qt keeps substitutes in lower case
    }
    const QStringList substitutes = QFont::substitutes(QStringLiteral("宋体"));
    QVERIFY(substitutes.contains(QStringLiteral("ar pl uming cn")));
    // The order of the substitutes is their rank, so the first one installed is the face expected
    // below.
    const auto first = std::find_if(substitutes.begin(), substitutes.end(),
                                    [&](const QString& face) { return installed.contains(face); });
    TFont font;
    font.Name = "宋体";
    font.SetSize(9);
    const QFontInfo used(ToQFont(font));
    // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
    QCOMPARE(used.pixelSize(), 12);
    if (first != substitutes.end()) {
        QCOMPARE(used.family().toLower(), *first);
    } else {
        QVERIFY(!used.family().isEmpty());
    }
}

void EntriesTest::dropDownShowsEightRowsAndScrolls() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    widget->showPopup();
    QAbstractItemView* view = widget->view();
    QTRY_VERIFY(view->isVisible());
    // 128 pixels, while the ten entries need 160, so the list has to scroll.
    QCOMPARE(view->viewport()->height(), 8 * 16);
    QVERIFY(view->verticalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    // Below the field, not over it.
    const QWidget* popup = view->window();
    // The popup is a window of its own, so both positions are compared on the screen. It may
    // overlap the last pixel row of the field.
    QVERIFY(popup->mapToGlobal(QPoint(0, 0)).y() >=
            widget->mapToGlobal(QPoint(0, widget->height() - 1)).y());
    view->scrollToBottom();
    // The bottom pixel row must belong to entry 9, the last one.
    QTRY_COMPARE(view->indexAt(QPoint(1, view->viewport()->height() - 1)).row(), 9);
    widget->hidePopup();
}

void EntriesTest::hoverSelectsOnlyThatRowAndClickPicksIt() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    widget->showPopup();
    QAbstractItemView* view = widget->view();
    QTRY_VERIFY(view->isVisible());
    const QRect row3 = view->visualRect(view->model()->index(3, 0));
    // Only the pointer moves, without a click; that alone must make row 3 the current one.
    QTest::mouseMove(view->viewport(), row3.center());
    QTRY_COMPARE(view->currentIndex().row(), 3);

    const QImage rows = grabImage(view->viewport());
    for (int row = 0; row < 8; ++row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // The outermost pixels are left out because a focus frame would change them.
        const QImage folder = rows.copy(rect.left() + 1, rect.top() + 1, 14, 14);
        const TBitmap& expected = row == 3 ? *SelectedBitmap : *ItemBitmap;
        QCOMPARE(folder, expected.impl().image().copy(1, 1, 14, 14));
        // Column 18 lies inside the strip of fill colour, columns 16-20.
        const QRgb strip = rows.pixel(rect.left() + PictureWidth + 2, rect.top() + 8);
        QCOMPARE(strip, color(row == 3 ? clHighlight : clWindow));
        const QImage text = rows.copy(rect.left() + Text, rect.top() + 1, 20, 14);
        // Checked both ways: row 3 must have blue text and no black, the other rows black and no
        // blue.
        QCOMPARE(findColor(text, qRgb(0, 0, 255), 0).count > 0, row == 3);
        QCOMPARE(findColor(text, qRgb(0, 0, 0), 0).count > 0, row != 3);
    }

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row3.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(combo->ItemIndex(), 3);
    // In the shown window the entries start at "0", so index and text agree.
    QCOMPARE(ToQString(combo->Text()), QStringLiteral("3"));
}

// Typing on the closed field makes Qt build the drop-down's list before it has ever opened; the
// list still opens with the owner's entries.
void EntriesTest::listBuiltBeforeItFirstOpensIsOwnerDrawn() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    widget->setFocus();
    // The typed digit selects the entry whose text starts with it, here the one at index 7.
    QTest::keyClick(widget, Qt::Key_7);
    QCOMPARE(combo->ItemIndex(), 7);
    widget->showPopup();
    QAbstractItemView* view = widget->view();
    QTRY_VERIFY(view->isVisible());
    const QImage rows = grabImage(view->viewport());
    // The selected entry and an unselected neighbour; both are among the eight rows visible
    // without scrolling.
    for (const int row : {6, 7}) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        const TBitmap& expected = row == 7 ? *SelectedBitmap : *ItemBitmap;
        QCOMPARE(rows.copy(rect.left() + 1, rect.top() + 1, 14, 14),
                 expected.impl().image().copy(1, 1, 14, 14));
    }
    widget->hidePopup();
}

void EntriesTest::keyboardInTheOpenList() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    widget->setFocus();
    combo->SetItemIndex(2);
    for (const auto& opener :
         {QKeySequence(Qt::Key_F4), QKeySequence(Qt::AltModifier | Qt::Key_Down)}) {
        QTest::keySequence(widget, opener);
        QTRY_VERIFY(widget->view()->isVisible());
        QTest::keyClick(widget->view(), Qt::Key_Down);
        QCOMPARE(widget->view()->currentIndex().row(), 3);
        // Escape drops the move to entry 3, so the selection is still 2 and the second way of
        // opening starts from the same place.
        QTest::keyClick(widget->view(), Qt::Key_Escape);
        QTRY_VERIFY(!widget->view()->isVisible());
        QCOMPARE(combo->ItemIndex(), 2);
    }
    QTest::keyClick(widget, Qt::Key_F4);
    QTRY_VERIFY(widget->view()->isVisible());
    QTest::keyClick(widget->view(), Qt::Key_Down);
    QTest::keyClick(widget->view(), Qt::Key_Down);
    // Return takes over the current row: two steps down from 2 give 4.
    QTest::keyClick(widget->view(), Qt::Key_Return);
    QTRY_VERIFY(!widget->view()->isVisible());
    QCOMPARE(combo->ItemIndex(), 4);
}

QTEST_MAIN(EntriesTest)
#include "tst_entries.moc"
