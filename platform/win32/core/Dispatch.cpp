#include "core/Dispatch.h"

#include "WinApi.h"

#include <utility>

namespace {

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
        OutputDebugStringW((message + "\n").c_str());
    }
}
