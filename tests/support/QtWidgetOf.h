// The Qt widget behind a component of the class library, for tests that drive or read it the way
// Qt does.
#pragma once

#include "widgets/ComboBox.h"
#include "widgets/Controls.h"
#include "widgets/Form.h"

#include <memory>

template <class Control>
auto* QtWidgetOf(Control* control) {
    return &control->impl().widget();
}

template <class Control>
auto* QtWidgetOf(const std::unique_ptr<Control>& control) {
    return QtWidgetOf(control.get());
}

// The class library's control behind a component's widget or a window's, or none.
inline const TControl* ControlOf(const QWidget* widget) {
    if (const auto* image = qobject_cast<const ImageWidget*>(widget)) {
        return &image->control();
    }
    if (const auto* label = qobject_cast<const LabelWidget*>(widget)) {
        return &label->control();
    }
    if (const auto* combo = qobject_cast<const ComboBoxWidget*>(widget)) {
        return &combo->control();
    }
    if (const auto* form = qobject_cast<const FormWidget*>(widget)) {
        return &form->form();
    }
    return nullptr;
}

// An image list has no widget: the Qt object that holds its pictures.
inline ImageListObject* QtObjectOf(const TImageList* list) {
    return &list->impl().object();
}
