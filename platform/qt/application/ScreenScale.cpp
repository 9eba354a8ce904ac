#include "application/ScreenScale.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ScreenScale {

namespace {

constexpr double DesignPixelsPerInch = 96;

// A positive, finite number, as Qt reads its scale variables; anything else Qt ignores.
std::optional<double> factor(const QByteArray& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> variable(const char* name) {
    return qEnvironmentVariableIsSet(name) ? factor(qgetenv(name)) : std::nullopt;
}

// The largest of the screens' factors, given as "2;1.5" or "HDMI-1=2;DP-1=1.5".
double largestScreenFactor() {
    double largest = 1;
    for (const QByteArray& entry : qgetenv("QT_SCREEN_SCALE_FACTORS").split(';')) {
        const qsizetype equals = entry.lastIndexOf('=');
        if (const std::optional<double> value = factor(entry.mid(equals + 1))) {
            largest = std::max(largest, *value);
        }
    }
    return largest;
}

bool qtScales() {
    return !qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING") ||
           qEnvironmentVariableIntValue("QT_ENABLE_HIGHDPI_SCALING") != 0;
}

}  // namespace

void bound() {
    const std::optional<double> fontDpi = variable("QT_FONT_DPI");
    const double scale = variable("QT_SCALE_FACTOR").value_or(1);
    // With Qt's scaling on, the text resolution becomes Qt's scale; with it off, the window's
    // lengths follow the text, between one and Largest times the design's.
    const double density = fontDpi ? *fontDpi / DesignPixelsPerInch : 1;
    const double shown =
        (qtScales() ? density : std::clamp(density, 1.0, Largest)) * scale * largestScreenFactor();
    if (shown <= Largest) {
        return;
    }
    QByteArrayList given;
    for (const char* name : {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (qEnvironmentVariableIsSet(name)) {
            given.append(QByteArray(name) + "=" + qgetenv(name).left(40));
        }
    }
    const double bounded = scale * Largest / shown;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(bounded, 'g', 6));
    qWarning(
        "%s would show the window at %g times its size; showing it at %g times "
        "(QT_SCALE_FACTOR=%g).",
        given.join(' ').constData(), shown, Largest, bounded);
}

}  // namespace ScreenScale
