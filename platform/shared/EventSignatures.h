// The event types of the class library, as function types over a layer's own object and control
// classes. A layer names them once: using TNotifyEvent = EventSignatures<TObject,
// TWinControl>::Notify.
#pragma once

#include "shared/Geometry.h"
#include "shared/OwnerDrawState.h"

#include <functional>

template <class ObjectClass, class ControlClass>
struct EventSignatures {
    using Notify = std::function<void(ObjectClass* Sender)>;
    using DrawItem =
        std::function<void(ControlClass* Control, int Index, TRect Rect, TOwnerDrawState State)>;
    using MeasureItem = std::function<void(ControlClass* Control, int Index, int& Height)>;
};
