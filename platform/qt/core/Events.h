// The event types of the class library. Handlers are methods of the form, bound to these by name
// when the form is built.
#pragma once

#include "core/Object.h"
#include "shared/EventSignatures.h"

using TNotifyEvent = EventSignatures<TObject, TWinControl>::Notify;
using TDrawItemEvent = EventSignatures<TObject, TWinControl>::DrawItem;
using TMeasureItemEvent = EventSignatures<TObject, TWinControl>::MeasureItem;
