/*
 * Passes handler errors to the reporter held by shared::HandlerErrors, along with a fallback that
 * writes the message to stderr.
 */
#include "core/Dispatch.h"

#include <cstdio>

#include <utility>

void SetHandlerErrorReporter(THandlerErrorReporter reporter) {
    shared::HandlerErrors<String>::setReporter(std::move(reporter));
}

void ReportHandlerError(const String& message) {
    shared::HandlerErrors<String>::report(message, [](const String& unreported) {
        std::fprintf(stderr, "%s\n", unreported.toLocal8Bit().constData());
    });
}
