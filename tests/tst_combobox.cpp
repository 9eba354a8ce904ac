// The drop-down list on its own: a bare form, handlers of the test's own, no window definition.
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include <memory>
#include <vector>

namespace {

struct DrawRequest {
    TWinControl* control;
    int index;
    TRect rect;
    TOwnerDrawState state;
    QRgb brush;
};

// A form holding one list, whose owner records every request it gets.
class ListOnAForm {
public:
    explicit ListOnAForm(TComboBox::TComboBoxStyle style) {
        QtWidgetOf(&form)->resize(300, 200);
        combo = form.adopt(std::make_unique<TComboBox>(&form));
        widget = QtWidgetOf(combo);
        combo->SetBounds(8, 8, 135, 22);
        combo->SetStyle(style);
        combo->OnMeasureItem = [this](TWinControl* control, int index, int& height) {
            // The object is attached only after the entry has been measured.
            const bool attached = index >= 0 && combo->Items().Objects(index) != nullptr;
            measured.push_back({control, index, height, attached});
            height = 20 + index;
        };
        combo->OnDrawItem = [this](TWinControl* control, int index, TRect rect,
                                   TOwnerDrawState state) {
            TCanvas& canvas = combo->Canvas();
            drawn.push_back({control, index, rect, state,
                             ResolveColor(canvas.Brush.Color, widget->palette()).rgb()});
            canvas.FillRect(rect);
        };
        combo->Loaded();
    }

    // Each entry's text is its own index in decimal. The typing tests rely on this: with twelve
    // entries, "1" starts entries 1, 10 and 11.
    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            combo->Items().AddObject(IntToStr(i), &marker);
        }
    }

    struct Measure {
        TWinControl* control;
        int index;
        int preset;
        bool attached;
    };

    TForm form;
    TComboBox* combo = nullptr;
    ComboBoxWidget* widget = nullptr;  // the list as Qt sees it
    // Only its address matters: every entry carries this same object.
    TObject marker;
    std::vector<Measure> measured;
    std::vector<DrawRequest> drawn;
};

}  // namespace

class ComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }
    void entriesAreMeasuredAsTheyAreAddedWhenOwnerDrawn();
    void handlersAreHandedTheirControlAndWindow();
    void ownerDrawRequestsCarryTheEntryAndItsState();
    void standardDrawingNeverAsksTheOwner();
    void entriesAddedSelectNothingAndBadIndexesRaise();
    void closedFieldKeys_data();
    void closedFieldKeys();
    void openListWithNothingHighlighted_data();
    void openListWithNothingHighlighted();
    void altF4ClosesTheWindow_data();
    void altF4ClosesTheWindow();
    void styleChangedWhileRunningStillDropsDown();
};

void ComboBoxTest::entriesAreMeasuredAsTheyAreAddedWhenOwnerDrawn() {
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    // Once loaded, the field is measured with index -1 and the preset height.
    QCOMPARE(list.measured.size(), 1U);
    QCOMPARE(list.measured[0].index, -1);
    QCOMPARE(list.measured[0].preset, 16);
    list.fill(3);
    QCOMPARE(list.measured.size(), 4U);
    for (int i = 0; i < 3; ++i) {
        const auto& request = list.measured[static_cast<std::size_t>(i) + 1];
        QCOMPARE(request.index, i);
        QCOMPARE(request.preset, 16);
        QVERIFY2(!request.attached, "measured before its object is attached");
        QCOMPARE(list.widget->itemHeightAt(i), 20 + i);
        QCOMPARE(list.combo->Items().Objects(i), &list.marker);
    }
}

// Whatever Qt's widgets call back, a handler is handed the control or the window it was bound to.
void ComboBoxTest::handlersAreHandedTheirControlAndWindow() {
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    std::vector<TObject*> shownBy;
    list.form.OnShow = [&](TObject* sender) {
        shownBy.push_back(sender);
    };
    list.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidgetOf(&list.form)));
    QCOMPARE(shownBy, (std::vector<TObject*>{&list.form}));
    list.fill(1);
    paintEntry(list.combo, 0, 20, 0);
    QCOMPARE(list.measured.back().control, list.combo);
    QCOMPARE(list.drawn.back().control, list.combo);
}

void ComboBoxTest::ownerDrawRequestsCarryTheEntryAndItsState() {
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    list.fill(3);
    const QPalette palette = list.widget->palette();
    // An entry, selected and focused: the brush is prepared in the highlight colour.
    paintEntry(list.combo, 2, 22, odSelected | odFocused);
    QCOMPARE(list.drawn.size(), 1U);
    QCOMPARE(list.drawn[0].index, 2);
    QCOMPARE(list.drawn[0].rect, Bounds(0, 0, EntryRowWidth, 22));
    QCOMPARE(list.drawn[0].state, TOwnerDrawState(odSelected | odFocused));
    QCOMPARE(list.drawn[0].brush, ResolveColor(clHighlight, palette).rgb());
    // Not selected: the window colour.
    paintEntry(list.combo, 1, 22, 0);
    QCOMPARE(list.drawn[1].brush, ResolveColor(clWindow, palette).rgb());
    // No entry: the rectangle is filled and the owner is not asked.
    const QImage empty = paintEntry(list.combo, -1, 22, odSelected);
    QCOMPARE(list.drawn.size(), 2U);
    QCOMPARE(empty.pixel(10, 10), ResolveColor(clWindow, palette).rgb());
    // The open list's rows come through the same request, each with its own index.
    list.widget->showPopup();
    QAbstractItemView* view = list.widget->view();
    list.drawn.clear();
    static_cast<void>(view->viewport()->grab());
    std::vector<int> rows;
    for (const DrawRequest& request : list.drawn) {
        rows.push_back(request.index);
    }
    QCOMPARE(rows, (std::vector<int>{0, 1, 2}));
    QCOMPARE(view->visualRect(view->model()->index(1, 0)).height(), 21);
    list.widget->hidePopup();
}

void ComboBoxTest::standardDrawingNeverAsksTheOwner() {
    ListOnAForm list(TComboBox::csDropDownList);
    list.fill(3);
    list.combo->SetItemIndex(1);
    QVERIFY(list.measured.empty());
    // Qt paints the field and the rows: the field shows the entry's text, so two entries look
    // different there.
    const QImage one = grabImage(list.widget);
    list.combo->SetItemIndex(2);
    QVERIFY(grabImage(list.widget) != one);
    list.widget->showPopup();
    static_cast<void>(list.widget->view()->viewport()->grab());
    list.widget->hidePopup();
    QVERIFY(list.drawn.empty());
    QCOMPARE(list.widget->itemHeightAt(0), 16);
}

void ComboBoxTest::entriesAddedSelectNothingAndBadIndexesRaise() {
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    list.fill(2);
    QCOMPARE(list.combo->ItemIndex(), -1);
    QCOMPARE(list.combo->Items().Count(), 2);
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end.
    QVERIFY_THROWS_EXCEPTION(Exception, list.combo->Items().Strings(2));
    QVERIFY_THROWS_EXCEPTION(Exception, list.combo->Items().Objects(-1));
    QVERIFY_THROWS_EXCEPTION(Exception, list.combo->SetItemHeight(0));
}

void ComboBoxTest::closedFieldKeys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("selected");
    // Twelve entries "0" to "9", "10", "11"; the drop-down shows eight.
    const auto row = [](const char* name, int from, const char* keys, int selected) {
        QTest::newRow(name) << from << QKeySequence(QString::fromLatin1(keys)) << selected;
    };
    row("Down from nothing goes to the first entry", -1, "Down", 0);
    row("Down", 4, "Down", 5);
    row("Down stops at the last entry", 11, "Down", 11);
    row("Up", 4, "Up", 3);
    row("Home", 4, "Home", 0);
    row("End", 4, "End", 11);
    row("Page Down from nothing goes to the first page's last entry", -1, "PgDown", 7);
    row("Page Up from nothing goes to the first entry", -1, "PgUp", 0);
    row("Page Down moves a page less one entry", 2, "PgDown", 9);
    row("Page Down stops at the last entry", 9, "PgDown", 11);
    row("Page Up moves a page less one entry", 9, "PgUp", 2);
    row("Page Up stops at the first entry", 3, "PgUp", 0);
    row("the keypad's Page Down pages too", -1, "Num+PgDown", 7);
    row("typing selects the entry the text starts", 0, "5", 5);
    row("the same character again steps to its next entry", 0, "1, 1", 10);
    row("typing goes round past the last entry", 11, "1", 1);
    row("typing a character no entry starts leaves the selection", 4, "X", 4);
}

// The closed field changes its entry at once, and the list stays closed.
void ComboBoxTest::closedFieldKeys() {
    QFETCH(int, from);
    QFETCH(QKeySequence, keys);
    QFETCH(int, selected);
    QVERIFY(!keys.isEmpty());
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    list.fill(12);
    list.combo->SetItemIndex(from);
    QTest::keySequence(list.widget, keys);
    QCOMPARE(list.combo->ItemIndex(), selected);
    QVERIFY(!list.widget->view()->isVisible());
}

void ComboBoxTest::openListWithNothingHighlighted_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("highlighted");  // -1: the list closes, nothing picked
    QTest::newRow("Down highlights the first entry") << int(Qt::Key_Down) << 0;
    QTest::newRow("End highlights the last entry") << int(Qt::Key_End) << 11;
    QTest::newRow("Page Down highlights the first page's last entry") << int(Qt::Key_PageDown) << 7;
    QTest::newRow("Enter closes without picking") << int(Qt::Key_Return) << -1;
}

void ComboBoxTest::openListWithNothingHighlighted() {
    QFETCH(int, key);
    QFETCH(int, highlighted);
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    list.fill(12);
    list.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidgetOf(&list.form)));
    list.widget->showPopup();
    QAbstractItemView* view = list.widget->view();
    QVERIFY(!view->currentIndex().isValid());
    QTest::keyClick(view, static_cast<Qt::Key>(key));
    if (highlighted < 0) {
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list.combo->ItemIndex(), -1);
    } else {
        QCOMPARE(view->currentIndex().row(), highlighted);
        list.widget->hidePopup();
    }
}

void ComboBoxTest::altF4ClosesTheWindow_data() {
    QTest::addColumn<bool>("listOpen");
    QTest::newRow("list closed") << false;
    QTest::newRow("list open, an entry highlighted") << true;
}

// Where nothing else takes the key, the window closes itself; the open list picks nothing.
void ComboBoxTest::altF4ClosesTheWindow() {
    QFETCH(bool, listOpen);
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    list.fill(12);
    list.combo->SetItemIndex(2);
    list.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidgetOf(&list.form)));
    list.widget->setFocus();
    QWidget* keyboard = list.widget;
    if (listOpen) {
        list.widget->showPopup();
        keyboard = list.widget->view();
        QTRY_VERIFY(keyboard->isVisible());
        QTest::keyClick(keyboard, Qt::Key_Down);
    }
    QTest::keyClick(keyboard, Qt::Key_F4, Qt::AltModifier);
    QTRY_VERIFY(!QtWidgetOf(&list.form)->isVisible());
    QVERIFY(!list.widget->view()->isVisible());
    QCOMPARE(list.combo->ItemIndex(), 2);
}

// A settings tool switching the application's style while the program runs: the list follows it
// and still drops down, and the application's own style is left as it is.
void ComboBoxTest::styleChangedWhileRunningStillDropsDown() {
    ListOnAForm list(TComboBox::csOwnerDrawVariable);
    list.fill(12);
    list.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidgetOf(&list.form)));
    QApplication::setStyle(QStringLiteral("Windows"));
    QVERIFY(qobject_cast<const QProxyStyle*>(QApplication::style()) == nullptr);
    const auto listBaseStyle = [&] {
        const auto* own = qobject_cast<const QProxyStyle*>(list.widget->style());
        return own != nullptr ? own->baseStyle()->name() : QString();
    };
    QTRY_COMPARE(listBaseStyle(), QStringLiteral("windows"));
    QStyleOptionComboBox option;
    option.initFrom(list.widget);
    QCOMPARE(list.widget->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, list.widget), 0);
    list.widget->showPopup();
    QAbstractItemView* view = list.widget->view();
    QTRY_VERIFY(view->isVisible());
    // Below the field, not over it as a menu, and eight rows before it scrolls.
    const QPoint fieldBottom = list.widget->mapToGlobal(QPoint(0, list.widget->height()));
    QVERIFY(view->window()->geometry().top() >= fieldBottom.y() - 1);
    QVERIFY(view->verticalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    list.widget->hidePopup();
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QTEST_MAIN(ComboBoxTest)
#include "tst_combobox.moc"
