// Painting the picture list: one entry through the owner-draw request, and the whole open
// drop-down. The same two jobs done by a plain QComboBox of icon entries show what Qt's own
// painting costs.
#include "FormFixture.h"
#include "PlainQtWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr int EntryIndex = 3;
constexpr int SelectedIndex = 2;

// The plain window of baseline_qt, whose combo box Qt's own delegate paints.
std::unique_ptr<QWidget> plainComboWindow() {
    auto window = std::make_unique<QWidget>();
    BuildPlainQtWindow(*window, PlainLook::ProgramFonts);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("the window was never exposed");
    }
    return window;
}

// Paints the open drop-down's rows, as the list view does on every repaint.
void paintDropDown(QComboBox* combo) {
    QWidget* viewport = combo->view()->viewport();
    QImage image(viewport->size(), QImage::Format_RGB32);
    QBENCHMARK {
        viewport->render(&image);
    }
}

}  // namespace

class PaintBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void entry_data();
    void entry();
    void dropDown();
    void plainEntry_data();
    void plainEntry();
    void plainDropDown();

private:
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QWidget> plainWindow_;
};

void PaintBench::initTestCase() {
    form_ = showForm();
    plainWindow_ = plainComboWindow();
}

void PaintBench::entry_data() {
    QTest::addColumn<unsigned>("state");
    QTest::newRow("not selected") << 0U;
    // As the drop-down asks for the entry under the pointer.
    QTest::newRow("selected") << unsigned{odSelected | odFocused};
}

void PaintBench::entry() {
    QFETCH(unsigned, state);
    ComboBoxWidget* combo = QtWidgetOf(form_->ComboBox1);
    const QRect rect(0, 0, combo->width(), combo->itemHeightAt(EntryIndex));
    QImage image(rect.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    QBENCHMARK {
        combo->drawItem(painter, EntryIndex, rect, state);
    }
}

void PaintBench::dropDown() {
    form_->ComboBox1->SetItemIndex(SelectedIndex);
    ComboBoxWidget* combo = QtWidgetOf(form_->ComboBox1);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    paintDropDown(combo);
    combo->hidePopup();
}

void PaintBench::plainEntry_data() {
    entry_data();
}

void PaintBench::plainEntry() {
    QFETCH(unsigned, state);
    auto* combo = plainWindow_->findChild<QComboBox*>(QStringLiteral("plain"));
    QAbstractItemView* view = combo->view();
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = QRect(0, 0, combo->width(), view->sizeHintForRow(EntryIndex));
    option.font = view->font();
    option.widget = view;
    option.decorationSize = view->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.state |= QStyle::State_Active;
    if ((state & odSelected) != 0) {
        option.state |= QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus;
    }
    const QModelIndex index = combo->model()->index(EntryIndex, 0);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    QBENCHMARK {
        combo->itemDelegate()->paint(&painter, option, index);
    }
}

void PaintBench::plainDropDown() {
    auto* combo = plainWindow_->findChild<QComboBox*>(QStringLiteral("plain"));
    combo->setCurrentIndex(SelectedIndex);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    paintDropDown(combo);
    combo->hidePopup();
}

// Qt must be started the way the program starts it (font substitutes, the error box), so the
// application object comes from the layer rather than from QTEST_MAIN.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application->Initialize();
    PaintBench bench;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_paint.moc"
