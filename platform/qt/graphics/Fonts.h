// Fonts as the class library describes them, and the faces they resolve to on this system.
#pragma once

#include "core/Color.h"
#include "core/TextConversion.h"
#include "shared/DrawingTools.h"

#include <QFont>

// The face that supplies Chinese characters to every font; it maps to an installed Song-style face.
extern const QString SystemChineseFace;

// Window definitions name the faces of the system they were made on: each is given the installed
// faces Qt should look for in its place.
void InstallFontSubstitutes();

// A font as the class library describes it. Height is in pixels (negative: the character
// height without internal leading, as window definitions give it); Size is in points and is
// derived from Height through the screen's pixels per inch.
class TFont {
public:
    String Name = "MS Sans Serif";
    TColor Color = clWindowText;
    int Charset = 1;     // DEFAULT_CHARSET: Qt chooses faces per script, so this is only carried
    unsigned Style = 0;  // TFontStyle flags

    int Height() const { return height_; }
    void SetHeight(int pixels) { height_ = pixels; }
    int Size() const;
    void SetSize(int points);

    QFont toQFont() const;
    static TFont fromQFont(const QFont& font, TColor color);

    static int ScreenPixelsPerInch();

private:
    int height_ = -11;
};
