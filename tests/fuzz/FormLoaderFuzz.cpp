// The window definition loader's contract under any input: it never crashes, hangs or trips a
// sanitizer, and it turns down every definition it cannot build with an EFormDefinitionError
// that names the window. Anything else that escapes is a fault, and aborts, so that libFuzzer
// (or the regression replay) stops on it with the input that caused it.
#include "FormLoaderFuzz.h"

#include "Unit2.h"
#include "application/Application.h"
#include "definition/FormLoader.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void contractBroken(const char* what, const char* message) {
    std::fprintf(stderr, "window definition loader: %s: %s\n", what, message);
    std::fflush(stderr);
    std::abort();
}

// Qt's warnings about odd but accepted settings would bury libFuzzer's own output.
void quietMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    if (type == QtFatalMsg) {
        contractBroken("Qt gave up", qPrintable(message));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // libFuzzer ends the process with exit(), after which Qt can no longer be torn down (its own
    // globals may already be gone), so the harness's Qt lives as long as the process; the global
    // keeps it reachable for LeakSanitizer.
    static int qtArgc = 1;
    static char qtName[] = "form_loader_fuzz";
    static char* qtArgv[] = {qtName, nullptr};
    static QApplication* const qt = new QApplication(qtArgc, qtArgv);
    Q_UNUSED(qt);
    Application->Initialize();
    qInstallMessageHandler(quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray definition(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TForm1 form;
    try {
        LoadForm(form, definition);
    } catch (const EFormDefinitionError& error) {
        if (!ToQString(error.Message()).startsWith(QLatin1String("window definition of TForm1"))) {
            contractBroken("a rejection that does not name the window", error.what());
        }
    } catch (const std::exception& error) {
        contractBroken("an error other than EFormDefinitionError", error.what());
    } catch (...) {
        contractBroken("an error other than EFormDefinitionError", "not even a std::exception");
    }
    return 0;
}
