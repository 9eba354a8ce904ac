// The event types of the class library. Handlers are methods of the form, bound to these by name
// when the form is built.
#pragma once

#include "Geometry.h"
#include "Objects.h"
#include "OwnerDraw.h"

#include <functional>

// A control that is a window of its own; each layer defines it over its platform's windows.
class TWinControl;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
