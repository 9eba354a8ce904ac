// What the picture tools share at their start: they paint with Qt but show nothing on a screen.
#pragma once

#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>

// Chooses Qt's offscreen platform, unless the caller chose one: no display is needed.
inline void UseOffscreenPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// The tool's arguments, the tool's own name first; empty, with the usage said, unless there are
// exactly `count` of them besides the name.
inline QStringList ToolArguments(qsizetype count, const char* usage) {
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != count + 1) {
        qCritical("usage: %s", usage);
        return {};
    }
    return arguments;
}
