// Paints the rows of a drop-down list: through its owner's handler when the list is owner-drawn,
// the standard way otherwise.
#pragma once

#include "OwnerDraw.h"

#include <QStyledItemDelegate>

#include <functional>

// What the delegate asks of the list whose rows it paints.
struct OwnerDrawnRows {
    // Whether the owner paints the rows; otherwise they are painted the standard way.
    std::function<bool()> drawnByOwner;
    std::function<int(int row)> heightOf;
    // One owner-draw request for the entry in the row.
    std::function<void(QPainter& painter, int row, const QRect& rect, TOwnerDrawState state)>
        paintRow;
};

class OwnerDrawDelegate final : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(OwnerDrawnRows rows, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OwnerDrawnRows rows_;
};
