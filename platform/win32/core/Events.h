// The event types of the class library, over this layer's object and control classes. Handlers
// are methods of the form, bound to these by name when the form is built.
#pragma once

#include "shared/EventSignatures.h"

class TObject;
class TWinControl;

using TNotifyEvent = EventSignatures<TObject, TWinControl>::Notify;
using TDrawItemEvent = EventSignatures<TObject, TWinControl>::DrawItem;
using TMeasureItemEvent = EventSignatures<TObject, TWinControl>::MeasureItem;
