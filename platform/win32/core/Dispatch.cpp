/*
 * Forwards both calls to shared::HandlerErrors<String>, supplying the debugger's output as the way
 * out for an unreported message.
 */
#include "core/Dispatch.h"

#include "WinApi.h"

#include <utility>

void SetHandlerErrorReporter(THandlerErrorReporter reporter) {
    shared::HandlerErrors<String>::setReporter(std::move(reporter));
}

void ReportHandlerError(const String& message) {
    shared::HandlerErrors<String>::report(
        message, [](const String& unreported) { OutputDebugStringW((unreported + "\n").c_str()); });
}
