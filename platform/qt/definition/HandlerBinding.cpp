/*
 * Connects a form's handler to a component's event by writing a typed callable into the Qt
 * property that bears the event's name.
 */
#include "definition/HandlerBinding.h"

#include "shared/Publication.h"

#include <QMetaProperty>
#include <QVariant>

namespace definition {

void bindEvent(QObject& target, TForm& form, const TPublication& published,
               const shared::EventBinding& binding) {
    // Each kind wraps its own event type, because the property write below succeeds only if the
    // variant's type suits the property.
    QVariant call;
    switch (binding.info->kind) {
        case shared::EventKind::Notify:
            call = QVariant::fromValue(shared::bindHandler<TNotifyEvent>(published, form, binding));
            break;
        case shared::EventKind::DrawItem:
            call =
                QVariant::fromValue(shared::bindHandler<TDrawItemEvent>(published, form, binding));
            break;
        case shared::EventKind::MeasureItem:
            call = QVariant::fromValue(
                shared::bindHandler<TMeasureItemEvent>(published, form, binding));
            break;
    }
    const QMetaObject* meta = target.metaObject();
    const int index = meta->indexOfProperty(std::string(binding.info->name).c_str());
    // The index is tested first, as -1 names no property; an unknown name and a rejected write end
    // in the same error.
    if (index < 0 || !meta->property(index).write(&target, call)) {
        binding.where.fail(std::string(meta->className()) + " has no such event");
    }
}

}  // namespace definition
