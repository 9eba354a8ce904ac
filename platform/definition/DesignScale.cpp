#include "definition/DesignScale.h"

#include "graphics/Fonts.h"

namespace definition {

namespace {

// A definition that does not say what it was made at was made on a common screen of its day.
constexpr int DefaultDesignPpi = 96;
// Beyond these a scale factor would be absurd; they also keep the scaled values in range.
constexpr int LowestDesignPpi = 24;
constexpr int HighestDesignPpi = 1200;

}  // namespace

Scale scaleFor(const QJsonObject& settings, const Location& where) {
    const auto setting = [&](const char* key, int fallback) {
        return settings.contains(QLatin1String(key))
                   ? toInt(settings.value(QLatin1String(key)), where.entry(QLatin1String(key)))
                   : fallback;
    };
    const int designPpi = setting("PixelsPerInch", DefaultDesignPpi);
    if (designPpi < LowestDesignPpi || designPpi > HighestDesignPpi) {
        where.fail(QStringLiteral("design resolution %1 ppi is out of range").arg(designPpi));
    }
    return {designPpi, TFont::ScreenPixelsPerInch()};
}

}  // namespace definition
