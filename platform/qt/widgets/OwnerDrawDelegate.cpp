/*
 * Asks the list at each call whether its owner draws the rows, and passes painting and measuring
 * on to the owner's functions or to Qt's standard delegate, so a change of style needs no new
 * delegate.
 */
#include "widgets/OwnerDrawDelegate.h"

#include <utility>

OwnerDrawDelegate::OwnerDrawDelegate(OwnerDrawnRows rows, QObject* parent)
    : QStyledItemDelegate(parent), rows_(std::move(rows)) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    if (!rows_.drawnByOwner()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Selection and focus are the two states passed on; a row with both gets both bits, and one
    // with neither gets 0.
    unsigned state = 0;
    if (option.state.testFlag(QStyle::State_Selected)) {
        state |= odSelected;
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        state |= odFocused;
    }
    rows_.paintRow(*painter, index.row(), option.rect, state);
}

// Owner-drawn rows are as wide as the drop-down; only their measured heights differ.
QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (!rows_.drawnByOwner()) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    return {0, rows_.heightOf(index.row())};
}
