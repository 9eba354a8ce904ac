#include "DesignScale.h"

#include "Fonts.h"

namespace definition {

namespace {

// A definition that does not say what it was made at was made on a common screen of its day.
constexpr int DefaultDesignPpi = 96;
constexpr int DefaultDesignTextHeight = 13;
// Beyond these a scale factor would be absurd; they also keep the scaled values in range.
constexpr int LowestDesignPpi = 24;
constexpr int HighestDesignPpi = 1200;
constexpr int HighestDesignTextHeight = 1000;

}  // namespace

Scale scaleFor(const QJsonObject& settings, const Location& where) {
    const auto setting = [&](const char* key, int fallback) {
        return settings.contains(QLatin1String(key))
                   ? toInt(settings.value(QLatin1String(key)), where.entry(QLatin1String(key)))
                   : fallback;
    };
    const int designPpi = setting("PixelsPerInch", DefaultDesignPpi);
    const int designTextHeight = setting("TextHeight", DefaultDesignTextHeight);
    if (designPpi < LowestDesignPpi || designPpi > HighestDesignPpi || designTextHeight < 1 ||
        designTextHeight > HighestDesignTextHeight) {
        where.fail(QStringLiteral("design resolution %1 ppi with text height %2 is out of range")
                       .arg(designPpi)
                       .arg(designTextHeight));
    }
    return {designPpi, TFont::ScreenPixelsPerInch(), designTextHeight};
}

}  // namespace definition
