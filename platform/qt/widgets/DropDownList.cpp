#include "widgets/DropDownList.h"

#include "core/QtWorkarounds.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Qt's default style opens a list that cannot be edited as a menu over the field, showing every
// entry at once. A drop-down list opens below its field and scrolls past its row limit.
class DropDownListStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return;
}

}  // namespace

int PagedRow(int current, bool down, int count, int page) {
    const int step = down ? page - 1 : 1 - page;
    const int target = current >= 0 ? current + step : (down ? page - 1 : 0);
    return std::clamp(target, 0, count - 1);
}

DropDownList::DropDownList(QComboBox& combo) : QObject(&combo), combo_(combo) {
    followApplicationStyle();
}

// The control alone takes the drop-down list's style, over a style of the application's kind
// of its own, before Qt builds the drop-down's list: Qt settles then whether the list scrolls.
void DropDownList::followApplicationStyle() {
    QStyle* application = QApplication::style();
    auto style = std::make_unique<DropDownListStyle>(application->name());
    combo_.setStyle(style.get());
    // The style the control had goes once it has the new one.
    style_ = std::move(style);
    // The application deletes its style when another replaces it (a settings tool switching it
    // live); the control follows once Qt has finished switching.
    connect(application, &QObject::destroyed, this, &DropDownList::followApplicationStyle,
            Qt::QueuedConnection);
}

void DropDownList::ready(const std::function<QAbstractItemDelegate*()>& makeDelegate) {
    if (ready_) {
        return;
    }
    ready_ = true;
    combo_.setItemDelegate(makeDelegate());
    QAbstractItemView* list = combo_.view();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    // When the list opens with nothing selected, Qt makes the first row current without
    // highlighting it, and its keys and Enter then start from that row. A list of ours has no
    // current row until one is highlighted.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [list](const QModelIndex& current) {
                if (current.isValid() && !list->selectionModel()->isSelected(current)) {
                    list->selectionModel()->clearCurrentIndex();
                }
            });
}

void DropDownList::startAtSelectedEntry() {
    QAbstractItemView* list = combo_.view();
    // Set through the view, even to none: a view whose current row was never set makes its first
    // row current when it takes the focus, and tells screen readers so.
    list->setCurrentIndex(combo_.model()->index(combo_.currentIndex(), combo_.modelColumn(),
                                                combo_.rootModelIndex()));
    if (!list->currentIndex().isValid()) {
        list->selectionModel()->clearSelection();
    }
}

bool DropDownList::isShown() const {
    return ready_ && combo_.view()->isVisible();
}

bool DropDownList::isPickingEnter(const QKeyEvent& event) const {
    return Qt64::EnterAfterPickReachesField && isEnter(event) &&
           pickingEnterTimestamp_ == event.timestamp();
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* list = combo_.view();
    // Qt's drop-down closes on F4 as soon as the key is announced as a possible shortcut, which
    // on some platforms comes before the key itself. A shortcut left unaccepted there is tried.
    if (watched == list &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        keyPress(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == list->viewport() && event->type() == QEvent::Wheel) {
        // The wheel moves the rows under a pointer that stays where it is; once they have moved,
        // the highlight goes to the row now under the pointer, the one a click there picks.
        const QPoint position = static_cast<QWheelEvent*>(event)->position().toPoint();
        QTimer::singleShot(0, this, [this, position] { highlightRowAt(position); });
    }
    return false;
}

// Keys in the open list that Qt's own handling gets wrong for a drop-down list.
bool DropDownList::keyPress(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_F4 && modifiers == Qt::AltModifier) {
        // Qt's list takes F4 with any modifier as its own key, which later Qt makes a pick:
        // Alt+F4 goes by it untouched, to the window's close key (TForm).
        return true;
    }
    QAbstractItemView* list = combo_.view();
    if (isEnter(event) && list->currentIndex().isValid()) {
        pickingEnterTimestamp_ = event.timestamp();
    }
    if (event.key() == Qt::Key_Escape && event.type() == QEvent::KeyPress) {
        // Escape picks nothing: the highlight goes back to the selected entry before the list
        // closes, so that screen readers, asking as it closes, read that entry.
        startAtSelectedEntry();
        return false;
    }
    const int count = combo_.count();
    if (event.type() != QEvent::KeyPress || modifiers != Qt::NoModifier || count == 0 ||
        list->currentIndex().isValid()) {
        return false;
    }
    // Nothing is highlighted: moving starts from before the first entry, and Enter, like Escape,
    // closes the list without picking anything.
    int row = 0;
    switch (event.key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            row = 0;
            break;
        case Qt::Key_End:
            row = count - 1;
            break;
        case Qt::Key_PageDown:
            row = PagedRow(-1, true, count, combo_.maxVisibleItems());
            break;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            combo_.hidePopup();
            return true;
        default:
            return false;
    }
    list->setCurrentIndex(
        combo_.model()->index(row, combo_.modelColumn(), combo_.rootModelIndex()));
    return true;
}

void DropDownList::highlightRowAt(const QPoint& viewportPosition) {
    QAbstractItemView* list = combo_.view();
    const QModelIndex row = list->indexAt(viewportPosition);
    if (list->isVisible() && row.isValid() && row != list->currentIndex()) {
        list->setCurrentIndex(row);
    }
}
