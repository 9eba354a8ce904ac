// Binding the handlers a definition names to the events of a component: each event property
// receives a call of the form's method of that name.
#pragma once

#include "definition/DefinitionJson.h"

#include <QMetaType>
#include <QVariant>

class TForm;

namespace definition {

struct EventKind {
    QMetaType type;
    const char* parameters;
    QVariant (*bind)(QObject* form, int methodIndex);
};

// The kind of event a property of this type holds, or nothing for a property that is no event.
const EventKind* findEventKind(QMetaType type);
void bindEvents(QObject& target, TForm& form, const QJsonValue& events, const Location& where);

}  // namespace definition
