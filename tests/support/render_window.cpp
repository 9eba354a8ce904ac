// Renders the real window in a process of its own and saves what it shows, for the tests that
// need a fresh process (a locale of its own, a window never shown before):
//   render_window --render-to FOLDER       window.png and dropdown.png: entry 3 selected and
//                                          focused, the drop-down with the pointer on entry 5
//   render_window --paint-unshown FOLDER   entry.png: the selected entry as painted before any
//                                          window was shown
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QApplication>

namespace {

// The window with entry 3 selected and focused, and its drop-down with the pointer on entry 5.
void render(const QString& folder) {
    const auto form = showForm();
    QtWidgetOf(form->ComboBox1)->setFocus();
    form->ComboBox1->SetItemIndex(3);
    if (!QTest::qWaitFor([&] { return QtWidgetOf(form->ComboBox1)->hasFocus(); })) {
        qFatal("the list never took the focus");
    }
    grabImage(QtWidgetOf(form)).save(folder + QStringLiteral("/window.png"));
    QtWidgetOf(form->ComboBox1)->showPopup();
    QAbstractItemView* view = QtWidgetOf(form->ComboBox1)->view();
    QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(5, 0)).center());
    if (!QTest::qWaitFor([&] { return view->currentIndex().row() == 5; })) {
        qFatal("the pointer never reached entry 5");
    }
    grabImage(view->viewport()).save(folder + QStringLiteral("/dropdown.png"));
}

// As the program starts, before any window was shown and so before the list's pictures were ever
// fetched: the real window is painted without being shown, then a window built from the same
// definition less its show handler is shown. Both lists hold the definition's entries with the
// first selected. Saves that entry as the second window paints it.
void paintUnshown(const QString& folder) {
    Application->Initialize();
    TForm1 unshown;
    LoadForm(unshown);
    static_cast<void>(QtWidgetOf(&unshown)->grab());

    QJsonObject root = realDefinition();
    root.remove(QStringLiteral("events"));
    TForm1 withoutShowHandler;
    LoadForm(withoutShowHandler, QJsonDocument(root).toJson());
    withoutShowHandler.Show();
    if (!QTest::qWaitForWindowExposed(QtWidgetOf(&withoutShowHandler))) {
        qFatal("the window was never exposed");
    }
    static_cast<void>(QtWidgetOf(&withoutShowHandler)->grab());
    paintEntry(withoutShowHandler.ComboBox1, 0, 16, odSelected)
        .save(folder + QStringLiteral("/entry.png"));
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--render-to") == 0) {
        render(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--paint-unshown") == 0) {
        paintUnshown(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    qCritical("usage: render_window --render-to FOLDER | --paint-unshown FOLDER");
    return 2;
}
