#include "core/Dispatch.h"

#include <cstdio>
#include <utility>

namespace {

// Made on first use, so that installing it never depends on the order of static construction.
THandlerErrorReporter& installedReporter() {
    static THandlerErrorReporter reporter;
    return reporter;
}

}  // namespace

void SetHandlerErrorReporter(THandlerErrorReporter reporter) {
    installedReporter() = std::move(reporter);
}

void ReportHandlerError(const String& message) {
    if (const THandlerErrorReporter& reporter = installedReporter()) {
        reporter(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
