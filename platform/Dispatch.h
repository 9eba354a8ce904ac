// The boundary between the class library and the program's event handlers.
#pragma once

#include "Types.h"

#include <exception>

// Reports an error that escaped an event handler in the standard error box, once the event
// being handled is over; the message loop goes on.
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
