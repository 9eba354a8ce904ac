// The boundary between the class library and the program's event handlers: handlers run so that
// nothing they raise unwinds into the platform's event processing (Qt's, or a window procedure
// that Windows calls from C code that cannot pass it on), and what they raise goes to the
// reporter the application installs.
#pragma once

#include "Text.h"

#include <exception>
#include <functional>
#include <utility>

// Takes an error that escaped an event handler. The application installs its error box here when
// it starts; until then such an error goes to standard error only.
using THandlerErrorReporter = std::function<void(const String& message)>;
void SetHandlerErrorReporter(THandlerErrorReporter reporter);

// Hands an error that escaped an event handler to the installed reporter.
void ReportHandlerError(const String& message);

// Runs an event handler; an error it raises is reported, never passed on.
template <class Handler>
void Dispatch(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ReportHandlerError(String::fromUtf8(error.what()));
    } catch (...) {
        ReportHandlerError("Unknown error");
    }
}
