// The boundary between the class library and the program's event handlers: handlers run so that
// nothing they raise unwinds into the platform's event processing (Qt's, or a window procedure
// that Windows calls from C code that cannot pass it on), and what they raise goes to the
// reporter the application installs.
#pragma once

#include "Text.h"

#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace shared {

// What a handler that ran out of memory is reported as. A reporter shows it in a line alone: where
// memory has run out there is none for an error box, and making one would fail in the platform.
inline constexpr const char* OutOfMemory = "Not enough memory";

// Runs the handler; an error it raises is handed to report as UTF-8 text.
template <class Handler, class Report>
void Dispatch(Handler&& handler, Report&& report) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::bad_alloc&) {
        report(OutOfMemory);
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("Unknown error");
    }
}

}  // namespace shared

// Takes an error that escaped an event handler. The application installs its error box here when
// it starts; until then such an error goes to standard error only.
using THandlerErrorReporter = std::function<void(const String& message)>;
void SetHandlerErrorReporter(THandlerErrorReporter reporter);

// Hands an error that escaped an event handler to the installed reporter.
void ReportHandlerError(const String& message);

// Runs an event handler; an error it raises is reported, never passed on.
template <class Handler>
void Dispatch(Handler&& handler) {
    shared::Dispatch(std::forward<Handler>(handler),
                     [](const char* message) { ReportHandlerError(String::fromUtf8(message)); });
}
