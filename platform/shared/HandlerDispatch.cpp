#include "shared/HandlerDispatch.h"

#include <cstdio>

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
    } else {
        // Put, not printed: mingw-w64's own formatted printing would bring C runtime locks into
        // the Windows executables, which need none.
        std::fputs((message.toUtf8() + "\n").c_str(), stderr);
    }
}
