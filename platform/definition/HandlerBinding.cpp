/*
 * Finds the form's published method by name and by the signature the event's kind calls for, then
 * stores it, wrapped in a QVariant, in the target's property named after the event.
 */
#include "definition/HandlerBinding.h"

#include <QMetaProperty>
#include <QVariant>

namespace definition {

namespace {

template <class Event>
QVariant handler(TForm& form, const TPublication& published, const shared::EventBinding& binding) {
    std::optional<Event> call = published.template handler<Event>(form, binding.handler);
    // A method of the right name but with other parameters also ends up here; the dereference
    // below relies on fail not returning.
    if (!call) {
        binding.where.fail(published.className() + " has no handler void " + binding.handler + "(" +
                           std::string(shared::HandlerParameters(binding.spec->kind)) + ")");
    }
    return QVariant::fromValue(std::move(*call));
}

}  // namespace

void bindEvent(QObject& target, TForm& form, const TPublication& published,
               const shared::EventBinding& binding) {
    QVariant call;
    switch (binding.spec->kind) {
        case shared::EventKind::Notify:
            call = handler<TNotifyEvent>(form, published, binding);
            break;
        case shared::EventKind::DrawItem:
            call = handler<TDrawItemEvent>(form, published, binding);
            break;
        case shared::EventKind::MeasureItem:
            call = handler<TMeasureItemEvent>(form, published, binding);
            break;
    }
    const QMetaObject* meta = target.metaObject();
    const int index = meta->indexOfProperty(std::string(binding.spec->name).c_str());
    // The index is negative for an unknown property, and write returns false when the property is
    // read-only or cannot take the call's type.
    if (index < 0 || !meta->property(index).write(&target, std::move(call))) {
        binding.where.fail(std::string(meta->className()) + " has no such event");
    }
}

}  // namespace definition
