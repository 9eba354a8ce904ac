// Rectangles as the class library gives them, and as Qt takes them.
#pragma once

#include "Geometry.h"

#include <QRect>

inline QRect ToQRect(const TRect& r) {
    return {r.Left, r.Top, r.Width(), r.Height()};
}

inline TRect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
