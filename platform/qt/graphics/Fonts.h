// Fonts as the class library describes them, and the faces they resolve to on this system.
#pragma once

#include "DrawingTools.h"
#include "core/Color.h"
#include "core/TextConversion.h"

#include <QFont>

// The face that supplies Chinese characters to every font; it maps to an installed Song-style face.
extern const QString SystemChineseFace;

// Window definitions name the faces of the system they were made on: each is given the installed
// faces Qt should look for in its place.
void InstallFontSubstitutes();

// The Qt font that draws text in the font; a face that is not installed is drawn in the installed
// face that stands in for it.
QFont ToQFont(const TFont& font);
// The class library's font of a Qt font, in that colour.
TFont FromQFont(const QFont& font, TColor color);
