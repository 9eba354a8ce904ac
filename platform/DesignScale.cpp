/*
 * Turns a definition's design resolution and text height, or their fallbacks, into the scale
 * against the screen, and rejects values out of range.
 */
#include "DesignScale.h"

#include "Graphics.h"

namespace definition {

Scale scaleFor(const QJsonObject& settings, const Location& where) {
    // Only an absent key takes the fallback; one that is present goes through toInt, whatever its
    // value.
    const auto setting = [&](const char* key, int fallback) {
        return settings.contains(QLatin1String(key))
                   ? toInt(settings.value(QLatin1String(key)), where.entry(QLatin1String(key)))
                   : fallback;
    };
    const int designPpi = setting("PixelsPerInch", 96);
    const int designTextHeight = setting("TextHeight", 13);
    if (designPpi < 24 || designPpi > 1200 || designTextHeight < 1 || designTextHeight > 1000) {
        where.fail(QStringLiteral("design resolution %1 ppi with text height %2 is out of range")
                       .arg(designPpi)
                       .arg(designTextHeight));
    }
    return {designPpi, TFont::ScreenPixelsPerInch(), designTextHeight};
}

}  // namespace definition
