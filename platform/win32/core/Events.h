// The event types of the class library. Handlers are methods of the form, bound to these by name
// when the form is built.
#pragma once

#include "core/ValueTypes.h"

#include <functional>

class TObject;
class TWinControl;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
