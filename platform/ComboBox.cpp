#include "ComboBox.h"

#include "ComboBoxAccessibility.h"
#include "Dispatch.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr int ObjectRole = Qt::UserRole;
constexpr int HeightRole = Qt::UserRole + 1;

// The drop-down's rows are painted by the owner alone; Qt's own item painting never runs.
class OwnerDrawDelegate final : public QAbstractItemDelegate {
public:
    explicit OwnerDrawDelegate(TComboBox* combo) : QAbstractItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        unsigned state = 0;
        if (option.state.testFlag(QStyle::State_Selected)) {
            state |= odSelected;
        }
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            state |= odFocused;
        }
        combo_->drawItem(*painter, index.row(), option.rect, state);
    }

    // Rows are as wide as the drop-down; only their measured heights differ.
    QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                   const QModelIndex& index) const override {
        return {0, combo_->itemHeightAt(index.row())};
    }

private:
    TComboBox* combo_;
};

// The dotted frame is drawn by inverting every other pixel, so it shows on any colour and a
// second frame in the same place would take it away again.
void drawFocusRect(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QBrush dots(Qt::white, Qt::Dense4Pattern);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), dots);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dots);
    painter.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), dots);
    painter.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), dots);
    painter.restore();
}

}  // namespace

class TComboBox::EntryList final : public TStrings {
public:
    explicit EntryList(TComboBox& combo) : combo_(combo) {}

    int Count() const override { return combo_.count(); }

    void Clear() override { combo_.clear(); }

    int AddObject(const String& text, TObject* object) override {
        const int index = combo_.count();
        {
            // Qt selects the first entry added to an empty combo box; a list of ours selects
            // nothing by itself.
            const QSignalBlocker blocker(combo_);
            const int selected = combo_.currentIndex();
            combo_.addItem(text);
            combo_.setCurrentIndex(selected);
        }
        combo_.setItemData(index, combo_.measureItem(index), HeightRole);
        combo_.setItemData(index, QVariant::fromValue(object), ObjectRole);
        return index;
    }

    String Strings(int index) const override {
        checkIndex(index);
        return combo_.itemText(index);
    }

    TObject* Objects(int index) const override {
        checkIndex(index);
        return combo_.itemData(index, ObjectRole).value<TObject*>();
    }

private:
    void checkIndex(int index) const {
        if (index < 0 || index >= Count()) {
            throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
        }
    }

    TComboBox& combo_;
};

TComboBox::TComboBox(QWidget* parent)
    : QComboBox(parent), items_(std::make_unique<EntryList>(*this)) {
    setMaxVisibleItems(DropDownCount);
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    if (listPrepared_) {
        useDelegateOfStyle();
    }
    update();
}

void TComboBox::showPopup() {
    prepareList();
    QComboBox::showPopup();
    // Qt announces the list, then its highlighted entry, and screen readers keep only the later
    // of two focus changes that come together: the entry is announced once more, after the list.
    AnnounceHighlightedEntry(*this);
}

// Qt builds the drop-down's list and the frame it opens in only when they are first asked for,
// and many runs never open the list; it is made ready for us just before it first opens.
void TComboBox::prepareList() {
    if (listPrepared_) {
        return;
    }
    listPrepared_ = true;
    useDelegateOfStyle();
    QAbstractItemView* list = view();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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

void TComboBox::useDelegateOfStyle() {
    const bool ownerDrawing = standardDelegate_ != nullptr;
    if (style_ == csOwnerDrawVariable && !ownerDrawing) {
        standardDelegate_ = itemDelegate();
        setItemDelegate(new OwnerDrawDelegate(this));
    } else if (style_ != csOwnerDrawVariable && ownerDrawing) {
        QAbstractItemDelegate* ownerDraw = itemDelegate();
        setItemDelegate(std::exchange(standardDelegate_, nullptr));
        delete ownerDraw;
    }
}

void TComboBox::SetItemHeight(int height) {
    if (height <= 0) {
        throw Exception(QStringLiteral("Invalid item height %1").arg(height));
    }
    itemHeight_ = height;
}

QStringList TComboBox::itemTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        texts.append(itemText(i));
    }
    return texts;
}

void TComboBox::setItemTexts(const QStringList& texts) {
    items_->Clear();
    for (const QString& text : texts) {
        items_->Add(text);
    }
}

void TComboBox::SetItemIndex(int index) {
    setCurrentIndex(index);
}

void TComboBox::SetText(const String& text) {
    setCurrentIndex(findText(text, Qt::MatchExactly));
}

void TComboBox::Loaded() {
    fieldHeight_ = measureItem(-1);
    update();
}

int TComboBox::measureItem(int index) {
    int height = itemHeight_;
    if (style_ == csOwnerDrawVariable && OnMeasureItem) {
        Dispatch([&] { OnMeasureItem(this, index, height); });
    }
    return height;
}

int TComboBox::itemHeightAt(int index) const {
    const QVariant height = itemData(index, HeightRole);
    return height.isValid() ? height.toInt() : itemHeight_;
}

QRect TComboBox::fieldRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect edit =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // As tall as the owner measured it, centred in the space the style leaves for it.
    return {edit.left(), edit.top() + (edit.height() - fieldHeight_) / 2, edit.width(),
            fieldHeight_};
}

void TComboBox::drawItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    canvas_.bind(&painter, palette());
    canvas_.Font = TFont::fromQFont(font(), clWindowText);
    canvas_.Brush.Color = clWindow;
    canvas_.Pen.Color = clBlack;
    const bool hasEntry = index >= 0 && index < count();
    // A field without an entry has nothing to show as selected: it stays window-coloured.
    if (hasEntry && state.Contains(odSelected)) {
        canvas_.Brush.Color = clHighlight;
        canvas_.Font.Color = clHighlightText;
    }
    if (!hasEntry) {
        canvas_.FillRect(TRect::fromQRect(rect));
    } else if (OnDrawItem) {
        Dispatch([&] { OnDrawItem(this, index, TRect::fromQRect(rect), state); });
    } else {
        defaultDrawItem(index, TRect::fromQRect(rect));
    }
    canvas_.unbind();
    if (state.Contains(odFocused)) {
        drawFocusRect(painter, rect);
    }
    painter.restore();
}

void TComboBox::defaultDrawItem(int index, const TRect& rect) {
    constexpr int TextIndent = 2;
    canvas_.FillRect(rect);
    canvas_.TextOut(rect.Left + TextIndent, rect.Top, itemText(index));
}

void TComboBox::paintEvent(QPaintEvent* event) {
    if (style_ != csOwnerDrawVariable) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    // The field's dotted frame is the one focus indicator; styles would add their own outline
    // or box round the control.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    unsigned state = odComboBoxEdit;
    if (hasFocus()) {
        state |= odSelected | odFocused;
    }
    drawItem(painter, currentIndex(), fieldRect(), state);
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    if (enter && pickingEnterTimestamp_ == event->timestamp()) {
        pickingEnterTimestamp_.reset();
        event->accept();
        return;
    }
    const int before = currentIndex();
    if (fieldPageKeyPress(*event) || fieldSearchKeyPress(*event)) {
        event->accept();
    } else {
        QComboBox::keyPressEvent(event);
    }
    if (currentIndex() != before && !listShown()) {
        AnnounceFieldEntry(*this);
    }
}

void TComboBox::wheelEvent(QWheelEvent* event) {
    const int before = currentIndex();
    QComboBox::wheelEvent(event);
    if (currentIndex() != before && !listShown()) {
        AnnounceFieldEntry(*this);
    }
}

bool TComboBox::listShown() const {
    return listPrepared_ && view()->isVisible();
}

// Qt moves a closed list by one entry for Page Up and Page Down; a drop-down list moves by
// what its drop-down shows at once, less the entry it keeps in view, and with nothing selected
// Page Down goes where it goes in the open list: to the last entry of the first page. The
// keypad's paging keys, Num Lock off, are paging keys too.
bool TComboBox::fieldPageKeyPress(const QKeyEvent& event) {
    const bool pageKey = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!pageKey || modifiers != Qt::NoModifier || count() == 0) {
        return false;
    }
    const bool down = event.key() == Qt::Key_PageDown;
    const int step = down ? DropDownCount - 1 : 1 - DropDownCount;
    const int target = currentIndex() >= 0 ? currentIndex() + step : (down ? DropDownCount - 1 : 0);
    setCurrentIndex(std::clamp(target, 0, count() - 1));
    return true;
}

// Typing selects the next entry that starts with what was typed, as Qt's own search does; Qt's
// goes through the hidden drop-down's list, which tells screen readers that the list took the
// focus although it never opens. Characters typed in quick succession make one search; the same
// character typed again steps on to the next entry that starts with it.
bool TComboBox::fieldSearchKeyPress(const QKeyEvent& event) {
    const QString typed = event.text();
    const Qt::KeyboardModifiers chordModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (typed.isEmpty() || !typed.front().isPrint() || event.key() == Qt::Key_Space ||
        (event.modifiers() & chordModifiers) != 0 || count() == 0) {
        return false;
    }
    const bool continued =
        searchTyping_.isValid() && searchTyping_.elapsed() < QApplication::keyboardInputInterval();
    searchText_ = continued ? searchText_ + typed : typed;
    searchTyping_.start();
    const bool sameCharacter =
        std::all_of(searchText_.begin(), searchText_.end(),
                    [first = searchText_.front()](QChar c) { return c == first; });
    const QString wanted = sameCharacter ? searchText_.left(1) : searchText_;
    const int from = currentIndex() < 0 ? 0 : currentIndex() + (sameCharacter ? 1 : 0);
    for (int step = 0; step < count(); ++step) {
        const int row = (from + step) % count();
        if (itemText(row).startsWith(wanted, Qt::CaseInsensitive)) {
            if (row != currentIndex()) {
                setCurrentIndex(row);
                emit activated(row);
                emit textActivated(itemText(row));
            }
            break;
        }
    }
    return true;
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (!listPrepared_) {
        return QComboBox::eventFilter(watched, event);
    }
    QAbstractItemView* list = view();
    // Qt's drop-down closes on F4 as soon as the key is announced as a possible shortcut, which
    // on some platforms comes before the key itself.
    if (watched == list &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        openListKeyPress(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == list->viewport() && event->type() == QEvent::Wheel) {
        // The wheel moves the rows under a pointer that stays where it is; once they have moved,
        // the highlight goes to the row now under the pointer, the one a click there picks.
        const QPoint position = static_cast<QWheelEvent*>(event)->position().toPoint();
        QTimer::singleShot(0, this, [this, position] { highlightRowAt(position); });
    }
    return QComboBox::eventFilter(watched, event);
}

// Keys in the open list that Qt's own handling gets wrong for a drop-down list.
bool TComboBox::openListKeyPress(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_F4 && modifiers == Qt::AltModifier) {
        // The open list holds the keyboard, so the window manager never sees its close key: the
        // list passes it on.
        hidePopup();
        window()->close();
        return true;
    }
    QAbstractItemView* list = view();
    const bool enter = event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return;
    if (enter && list->currentIndex().isValid()) {
        // Qt picks the entry and closes the list as soon as Enter is announced, and on some
        // platforms (Wayland) the press itself then goes to the closed field, where some desktops
        // (GNOME) open the list on Enter. That press has already picked.
        pickingEnterTimestamp_ = event.timestamp();
    }
    if (event.type() != QEvent::KeyPress || modifiers != Qt::NoModifier || count() == 0 ||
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
            row = count() - 1;
            break;
        case Qt::Key_PageDown:
            row = std::min(DropDownCount, count()) - 1;
            break;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            hidePopup();
            return true;
        default:
            return false;
    }
    list->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
    return true;
}

void TComboBox::highlightRowAt(const QPoint& viewportPosition) {
    QAbstractItemView* list = view();
    const QModelIndex row = list->indexAt(viewportPosition);
    if (list->isVisible() && row.isValid() && row != list->currentIndex()) {
        list->setCurrentIndex(row);
    }
}
