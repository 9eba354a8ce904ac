// The drop-down's list while it is open: where it opens, what its keys and the wheel do, which of
// its entries is current, and how it is readied the first time it opens.
#pragma once

#include <QObject>
#include <QStyle>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemDelegate;
class QComboBox;
class QKeyEvent;
class QPoint;

// The entry Page Down (or Page Up) moves to from the current one (-1 for none), in a list of
// `count` entries that shows `page` at once: a page less the entry kept in view, and from none,
// the last entry of the first page (or the first). The closed field and the open list page alike.
int PagedRow(int current, bool down, int count, int page);

class DropDownList final : public QObject {
public:
    // Gives the control the drop-down list's style.
    explicit DropDownList(QComboBox& combo);

    // Qt builds the drop-down's list only when it is first asked for, and many runs never open
    // it: it is readied for a list of ours just before it first opens, with the delegate made
    // for its rows.
    void ready(const std::function<QAbstractItemDelegate*()>& makeDelegate);
    // The list opens with the selected entry highlighted, or none. Qt 6.4 puts the highlight there
    // each time the list opens; later Qt leaves it where it was when the list last closed, so that
    // a highlight moved and dismissed with Escape would come back, and Enter would pick it.
    void startAtSelectedEntry();
    bool isShown() const;

    // Whether a key press on the closed field is the Enter that picked in the open list: Qt picks
    // and closes the list as soon as Enter is announced, and on some platforms (Wayland) the press
    // itself then goes to the closed field, where some desktops (GNOME) open the list on Enter.
    bool isPickingEnter(const QKeyEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followApplicationStyle();
    bool keyPress(const QKeyEvent& event);
    void highlightRowAt(const QPoint& viewportPosition);

    QComboBox& combo_;
    std::unique_ptr<QStyle> style_;
    bool ready_ = false;
    // When the Enter that picked in the open list was pressed.
    std::optional<quint64> pickingEnterTimestamp_;
};
