// The boundary between the class library and the program's event handlers.
#pragma once

#include "core/String.h"

#include <exception>
#include <functional>

// Takes an error that escaped an event handler. The application installs its error box here when
// it starts; until then such an error goes to standard error only.
using THandlerErrorReporter = std::function<void(const String& message)>;
void SetHandlerErrorReporter(THandlerErrorReporter reporter);

// Hands an error that escaped an event handler to the installed reporter.
void ReportHandlerError(const String& message);

// Runs an event handler so that no exception it raises unwinds into Qt's event processing.
template <class Handler>
void Dispatch(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ReportHandlerError(String::fromUtf8(error.what()));
    } catch (...) {
        ReportHandlerError(QStringLiteral("Unknown error"));
    }
}
