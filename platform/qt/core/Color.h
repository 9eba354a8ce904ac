// Colours as Qt draws them: a scheme colour is looked up in the palette only when something is
// drawn, so that a theme change is honoured.
#pragma once

#include "Colors.h"

#include <QColor>
#include <QPalette>

// The palette's role that holds a scheme colour.
QPalette::ColorRole PaletteRole(TSystemColor color);

// The colour to draw with now; clNone resolves to a transparent colour.
QColor ResolveColor(TColor color, const QPalette& palette);
