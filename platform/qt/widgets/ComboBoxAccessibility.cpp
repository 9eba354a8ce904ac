#include "widgets/ComboBoxAccessibility.h"

#include "core/QtWorkarounds.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QPointer>

#include <map>

namespace {

constexpr int ListChild = 0;
constexpr int EntryChild = 1;

class ComboBoxInterface;

// The selected entry as a child of the combo box, standing in the field: what a screen reader
// speaks when the focus moves to it. One object for each entry that has been selected; an entry
// that is no longer the selected one is no child any more.
class FieldEntryInterface final : public QAccessibleInterface {
public:
    FieldEntryInterface(QComboBox* combo, int row) : combo_(combo), row_(row) {}

    bool isValid() const override { return !combo_.isNull() && row_ < combo_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return combo_ ? combo_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(combo_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? combo_->itemText(row_) : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        if (isValid() && combo_->currentIndex() == row_) {
            state.selected = true;
            state.focused = combo_->hasFocus() && !combo_->view()->isVisible();
        }
        return state;
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // The entry stands in the field: it takes the control's place on the screen.
        return {combo_->mapToGlobal(QPoint(0, 0)), combo_->size()};
    }

    int row() const { return row_; }

private:
    QPointer<QComboBox> combo_;
    int row_;
};

class ComboBoxInterface final : public QAccessibleWidget {
public:
    explicit ComboBoxInterface(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    ~ComboBoxInterface() override {
        for (const auto& [row, entry] : entries_) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(entry));
        }
    }

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    int childCount() const override { return combo()->currentIndex() >= 0 ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == ListChild) {
            return QAccessible::queryAccessibleInterface(combo()->view());
        }
        if (index == EntryChild && combo()->currentIndex() >= 0) {
            return entry(combo()->currentIndex());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (child->object() == combo()->view()) {
            return ListChild;
        }
        for (const auto& [row, entry] : entries_) {
            if (entry == child) {
                return row == combo()->currentIndex() ? EntryChild : -1;
            }
        }
        return -1;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Value) {
            return combo()->currentText();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction()) {
            return QComboBox::tr("Open the combo box selection popup");
        }
        return QAccessibleWidget::localizedActionDescription(action);
    }

    // The key screen readers announce with either action: the one Qt's own combo box names, so
    // that the list sounds the same whichever Qt serves it.
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction()) {
            return {QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // Either action opens the list, or closes it when it is open, as Qt's own combo box does.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        if (combo()->view()->isVisible()) {
            combo()->hidePopup();
        } else {
            combo()->showPopup();
        }
    }

private:
    QAccessibleInterface* entry(int row) const {
        auto found = entries_.find(row);
        if (found == entries_.end()) {
            auto* made = new FieldEntryInterface(combo(), row);
            // The registry owns it from here; this interface deletes it when it goes.
            QAccessible::registerAccessibleInterface(made);
            found = entries_.emplace(row, made).first;
        }
        return found->second;
    }

    mutable std::map<int, FieldEntryInterface*> entries_;
};

}  // namespace

// The class is matched by name: the drop-down list control is built on this unit, not below it.
QAccessibleInterface* ComboBoxAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("ComboBoxWidget")) {
        return new ComboBoxInterface(static_cast<QComboBox*>(object));
    }
    return nullptr;
}

void AnnounceFieldEntry(QComboBox& combo) {
    if (!Qt64::OwnComboBoxAccessibility || !QAccessible::isActive() || combo.currentIndex() < 0 ||
        !combo.hasFocus()) {
        return;
    }
    QAccessibleEvent focus(&combo, QAccessible::Focus);
    focus.setChild(EntryChild);
    QAccessible::updateAccessibility(&focus);
}

void AnnounceHighlightedEntry(QComboBox& combo) {
    QAbstractItemView* list = combo.view();
    if (!Qt64::OwnComboBoxAccessibility || !QAccessible::isActive() || !list->isVisible() ||
        !list->currentIndex().isValid()) {
        return;
    }
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(list->currentIndex().row());
    QAccessible::updateAccessibility(&focus);
}

void AnnounceExpandedChanged(QComboBox& combo) {
    if (!QAccessible::isActive()) {
        return;
    }
    // The event names the state that changed; its new value is read from the combo box.
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(&combo, changed);
    QAccessible::updateAccessibility(&event);
}
