/*
 * Turns the handler names under a definition's events into calls stored in a component's event
 * properties. bindEvents looks up the property each key names, and the property's type picks a row
 * of the table in findEventKind. That row supplies the parameter list the form's method must have
 * and the function that wraps form and method index into a matching std::function, which
 * writeProperty then stores. Lookups go through Qt's meta-objects, so the events must be declared
 * as properties and the handlers must be known to the form's meta-object.
 */
#include "definition/HandlerBinding.h"

#include "definition/PropertyValues.h"
#include "widgets/Forms.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace definition {

namespace {

// Calls a handler of the form through the form's own meta-call, so that nothing of Qt's lies
// between the caller and the handler and an exception from it reaches the caller intact.
template <class... Args>
QVariant handlerCall(QObject* form, int methodIndex) {
    // The call keeps a bare pointer to the form, so it must not be invoked once the form is gone.
    std::function<void(Args...)> call = [form, methodIndex](Args... args) {
        // Slot 0 is where a result would go; the arguments' addresses follow in order. For an int&
        // argument this is the address of the caller's own variable, so what the handler writes
        // there reaches the caller.
        void* argv[] = {nullptr,
                        const_cast<void*>(static_cast<const void*>(std::addressof(args)))...};
        form->qt_metacall(QMetaObject::InvokeMetaMethod, methodIndex, argv);
    };
    return QVariant::fromValue(call);
}

}  // namespace

const EventKind* findEventKind(QMetaType type) {
    static const EventKind kinds[] = {
        {QMetaType::fromType<TNotifyEvent>(), "TObject*", &handlerCall<TObject*>},
        {QMetaType::fromType<TDrawItemEvent>(), "TWinControl*,int,TRect,TOwnerDrawState",
         &handlerCall<TWinControl*, int, TRect, TOwnerDrawState>},
        {QMetaType::fromType<TMeasureItemEvent>(), "TWinControl*,int,int&",
         &handlerCall<TWinControl*, int, int&>},
    };
    const auto* found = std::find_if(std::begin(kinds), std::end(kinds),
                                     [&](const EventKind& kind) { return kind.type == type; });
    return found != std::end(kinds) ? found : nullptr;
}

void bindEvents(QObject& target, TForm& form, const QJsonValue& events, const Location& where) {
    const QJsonObject bindings = toObject(events, where.entry(QStringLiteral("events")));
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        const Location at = where.entry(it.key());
        const QMetaObject* meta = target.metaObject();
        const int propertyIndex = meta->indexOfProperty(it.key().toLatin1().constData());
        const EventKind* kind =
            propertyIndex >= 0 ? findEventKind(meta->property(propertyIndex).metaType()) : nullptr;
        // Covers both a name that is no property and a property whose type is not in the table.
        // The code below uses kind unchecked, so it relies on fail not returning.
        if (kind == nullptr) {
            at.fail(QStringLiteral("%1 has no such event").arg(QLatin1String(meta->className())));
        }
        const String handler = toText(it.value(), at);
        const QByteArray signature = QMetaObject::normalizedSignature(
            (handler + QLatin1Char('(') + QLatin1String(kind->parameters) + QLatin1Char(')'))
                .toLatin1()
                .constData());
        // The parameters are part of the lookup: a handler Foo for a TNotifyEvent is sought as
        // "Foo(TObject*)", and an overload with other parameters does not match.
        const int methodIndex = form.metaObject()->indexOfMethod(signature.constData());
        // The signature leaves out the return type, so it is checked separately; the call has no
        // slot for a result.
        if (methodIndex < 0 || form.metaObject()->method(methodIndex).returnMetaType() !=
                                   QMetaType::fromType<void>()) {
            at.fail(QStringLiteral("%1 has no handler void %2")
                        .arg(QLatin1String(form.metaObject()->className()),
                             QString::fromLatin1(signature)));
        }
        QVariant call = kind->bind(&form, methodIndex);
        writeProperty(target, propertyIndex, call);
    }
}

}  // namespace definition
