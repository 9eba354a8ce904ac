#include "widgets/ComboBox.h"

#include "Objects.h"
#include "shared/HandlerDispatch.h"
#include "widgets/ComboBoxAccessibility.h"
#include "widgets/DropDownList.h"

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

}  // namespace

class ComboBoxWidget::EntryList final : public TStrings {
public:
    explicit EntryList(ComboBoxWidget& combo) : combo_(combo) {}

    int Count() const override { return combo_.count(); }

    void Clear() override { combo_.clear(); }

    int AddObject(const String& text, TObject* object) override {
        const int index = combo_.count();
        {
            // Qt selects the first entry added to an empty combo box; a list of ours selects
            // nothing by itself.
            const QSignalBlocker blocker(combo_);
            const int selected = combo_.currentIndex();
            combo_.addItem(ToQString(text));
            combo_.setCurrentIndex(selected);
        }
        combo_.setItemData(index, combo_.measureItem(index), HeightRole);
        combo_.setItemData(index, QVariant::fromValue(static_cast<void*>(object)), ObjectRole);
        return index;
    }

    String Strings(int index) const override {
        checkIndex(index);
        return ToString(combo_.itemText(index));
    }

    TObject* Objects(int index) const override {
        checkIndex(index);
        return static_cast<TObject*>(combo_.itemData(index, ObjectRole).value<void*>());
    }

private:
    void checkIndex(int index) const {
        if (index < 0 || index >= Count()) {
            throw Exception(ToString(QStringLiteral("List index out of bounds (%1)").arg(index)));
        }
    }

    ComboBoxWidget& combo_;
};

ComboBoxWidget::ComboBoxWidget(TComboBox& control, QWidget* parent)
    : QComboBox(parent)
    , control_(control)
    , items_(std::make_unique<EntryList>(*this))
    , list_(new DropDownList(*this)) {
    // The drop-down shows eight entries before it scrolls.
    setMaxVisibleItems(8);
}

ComboBoxWidget::~ComboBoxWidget() = default;

void ComboBoxWidget::setDrawingStyle(DrawingStyle style) {
    if (style == drawingStyle_) {
        return;
    }
    drawingStyle_ = style;
    update();
}

void ComboBoxWidget::showPopup() {
    list_->ready([this] {
        OwnerDrawnRows rows{
            [this] { return ownerDraws(); }, [this](int row) { return itemHeightAt(row); },
            [this](QPainter& painter, int row, const QRect& rect, TOwnerDrawState state) {
                drawItem(painter, row, rect, state);
            }};
        return new OwnerDrawDelegate(std::move(rows), this);
    });
    list_->startAtSelectedEntry();
    QComboBox::showPopup();
    AnnounceExpandedChanged(*this);
    // Qt announces the list, then its highlighted entry, and screen readers keep only the later
    // of two focus changes that come together: the entry is announced once more, after the list.
    AnnounceHighlightedEntry(*this);
}

void ComboBoxWidget::hidePopup() {
    const bool wasShown = list_->isShown();
    QComboBox::hidePopup();
    if (!wasShown) {
        return;
    }
    AnnounceExpandedChanged(*this);
    // A list closed without a pick keeps the highlight it had, and screen readers would read it
    // as the entry chosen. It goes back to the selected entry once the close is over: Qt reads
    // the highlight for the entry picked after it has hidden the list.
    QTimer::singleShot(0, list_, [this] {
        if (!list_->isShown()) {
            list_->startAtSelectedEntry();
        }
    });
}

void ComboBoxWidget::setItemHeight(int height) {
    if (height <= 0) {
        throw Exception(ToString(QStringLiteral("Invalid item height %1").arg(height)));
    }
    itemHeight_ = height;
}

QStringList ComboBoxWidget::itemTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        texts.append(itemText(i));
    }
    return texts;
}

void ComboBoxWidget::setItemText(const QString& text) {
    setCurrentIndex(findText(text, Qt::MatchExactly));
}

void ComboBoxWidget::loaded() {
    fieldHeight_ = measureItem(-1);
    update();
}

int ComboBoxWidget::measureItem(int index) {
    int height = itemHeight_;
    if (ownerDraws() && control_.OnMeasureItem) {
        Dispatch([&] { control_.OnMeasureItem(&control_, index, height); });
    }
    return height;
}

int ComboBoxWidget::itemHeightAt(int index) const {
    const QVariant height = itemData(index, HeightRole);
    return height.isValid() ? height.toInt() : itemHeight_;
}

QRect ComboBoxWidget::fieldRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect edit =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // As tall as the owner measured it, centred in the space the style leaves for it.
    return {edit.left(), edit.top() + (edit.height() - fieldHeight_) / 2, edit.width(),
            fieldHeight_};
}

void ComboBoxWidget::drawItem(QPainter& painter, int index, const QRect& rect,
                              TOwnerDrawState state) {
    TCanvas& canvas = control_.Canvas();
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    canvas.impl().bind(&painter, palette());
    canvas.Font = FromQFont(font(), clWindowText);
    canvas.Brush.Color = clWindow;
    canvas.Pen.Color = clBlack;
    const bool hasEntry = index >= 0 && index < count();
    // A field without an entry has nothing to show as selected: it stays window-coloured.
    if (hasEntry && state.Contains(odSelected)) {
        canvas.Brush.Color = clHighlight;
        canvas.Font.Color = clHighlightText;
    }
    if (!hasEntry) {
        canvas.FillRect(ToRect(rect));
    } else if (control_.OnDrawItem) {
        Dispatch([&] { control_.OnDrawItem(&control_, index, ToRect(rect), state); });
    } else {
        defaultDrawItem(index, ToRect(rect));
    }
    if (state.Contains(odFocused)) {
        canvas.DrawFocusRect(ToRect(rect));
    }
    canvas.impl().unbind();
    painter.restore();
}

void ComboBoxWidget::defaultDrawItem(int index, const TRect& rect) {
    constexpr int TextIndent = 2;
    TCanvas& canvas = control_.Canvas();
    canvas.FillRect(rect);
    canvas.TextOut(rect.Left + TextIndent, rect.Top, ToString(itemText(index)));
}

void ComboBoxWidget::paintEvent(QPaintEvent* event) {
    if (!ownerDraws()) {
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

void ComboBoxWidget::keyPressEvent(QKeyEvent* event) {
    if (list_->isPickingEnter(*event)) {
        event->accept();
        return;
    }
    const int before = currentIndex();
    if (fieldPageKeyPress(*event) || fieldSearchKeyPress(*event)) {
        event->accept();
    } else {
        QComboBox::keyPressEvent(event);
    }
    if (currentIndex() != before && !list_->isShown()) {
        AnnounceFieldEntry(*this);
    }
}

void ComboBoxWidget::wheelEvent(QWheelEvent* event) {
    const int before = currentIndex();
    QComboBox::wheelEvent(event);
    if (currentIndex() != before && !list_->isShown()) {
        AnnounceFieldEntry(*this);
    }
}

// Qt moves a closed list by one entry for Page Up and Page Down; a drop-down list moves by a page
// of its drop-down, as the open list does. The keypad's paging keys, Num Lock off, are paging
// keys too.
bool ComboBoxWidget::fieldPageKeyPress(const QKeyEvent& event) {
    const bool pageKey = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!pageKey || modifiers != Qt::NoModifier || count() == 0) {
        return false;
    }
    setCurrentIndex(
        PagedRow(currentIndex(), event.key() == Qt::Key_PageDown, count(), maxVisibleItems()));
    return true;
}

// Typing selects the next entry that starts with what was typed; characters typed in quick
// succession make one search. Written here, not left to Qt's search: the same character typed
// again steps on to the next entry that starts with it, where Qt's takes the two as one ("11").
bool ComboBoxWidget::fieldSearchKeyPress(const QKeyEvent& event) {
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
    const int from = currentIndex() < 0 ? 0 : (currentIndex() + (sameCharacter ? 1 : 0)) % count();
    const QModelIndexList found =
        model()->match(model()->index(from, modelColumn(), rootModelIndex()), Qt::DisplayRole,
                       wanted, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    if (!found.isEmpty() && found.front().row() != currentIndex()) {
        const int row = found.front().row();
        setCurrentIndex(row);
        emit activated(row);
        emit textActivated(itemText(row));
    }
    return true;
}

TComboBox::Impl::Impl(TComboBox& control, QWidget* parent)
    : TControl::Impl(std::make_unique<ComboBoxWidget>(control, parent)) {}

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(std::make_unique<Impl>(*this, ParentWidget(parent))) {}

TComboBox::Impl& TComboBox::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

TComboBox::TComboBoxStyle TComboBox::Style() const {
    return impl().widget().drawingStyle();
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    impl().widget().setDrawingStyle(style);
}

int TComboBox::ItemHeight() const {
    return impl().widget().itemHeight();
}

void TComboBox::SetItemHeight(int height) {
    impl().widget().setItemHeight(height);
}

TStrings& TComboBox::Items() {
    return impl().widget().items();
}

const TStrings& TComboBox::Items() const {
    return impl().widget().items();
}

int TComboBox::ItemIndex() const {
    return impl().widget().currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    impl().widget().setCurrentIndex(index);
}

String TComboBox::Text() const {
    return ToString(impl().widget().currentText());
}

void TComboBox::SetText(const String& text) {
    impl().widget().setItemText(ToQString(text));
}

void TComboBox::Loaded() {
    impl().widget().loaded();
}
