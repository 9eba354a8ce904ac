#include "definition/HandlerBinding.h"

#include <QMetaProperty>
#include <QVariant>

namespace definition {

void bindEvent(QObject& target, TForm& form, const TPublication& published,
               const shared::EventBinding& binding) {
    QVariant call;
    switch (binding.info->kind) {
        case shared::EventKind::Notify:
            call = QVariant::fromValue(published.bind<TNotifyEvent>(form, binding));
            break;
        case shared::EventKind::DrawItem:
            call = QVariant::fromValue(published.bind<TDrawItemEvent>(form, binding));
            break;
        case shared::EventKind::MeasureItem:
            call = QVariant::fromValue(published.bind<TMeasureItemEvent>(form, binding));
            break;
    }
    const QMetaObject* meta = target.metaObject();
    const int index = meta->indexOfProperty(std::string(binding.info->name).c_str());
    if (index < 0 || !meta->property(index).write(&target, call)) {
        binding.where.fail(std::string(meta->className()) + " has no such event");
    }
}

}  // namespace definition
