// The boundary between the class library and the program's event handlers: the shared one over
// this layer's text.
#pragma once

#include "core/String.h"
#include "shared/HandlerDispatch.h"

#include <utility>

// Takes an error that escaped an event handler. The application installs its error box here when
// it starts; until then such an error goes to the debugger's output only.
using THandlerErrorReporter = shared::HandlerErrors<String>::Reporter;
void SetHandlerErrorReporter(THandlerErrorReporter reporter);

// Hands an error that escaped an event handler to the installed reporter.
void ReportHandlerError(const String& message);

// Runs an event handler so that no exception it raises unwinds into a window procedure, which
// Windows calls from C code that cannot pass it on.
template <class Handler>
void Dispatch(Handler&& handler) {
    shared::Dispatch(std::forward<Handler>(handler),
                     [](const char* message) { ReportHandlerError(String::fromUtf8(message)); });
}
