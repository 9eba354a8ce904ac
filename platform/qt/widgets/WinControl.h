// A control that is a window of its own. On Qt each such control is a widget first; this base
// is what the class library's events hand to their handlers.
#pragma once

#include "Objects.h"

class TWinControl : public TObject {};
