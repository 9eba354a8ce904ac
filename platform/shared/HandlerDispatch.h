// The boundary between the class library and the program's event handlers, for a layer whose
// text is Text: handlers run so that nothing they raise unwinds into the platform's event
// processing, and what they raise goes to the reporter the application installs.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace shared {

// What a handler that ran out of memory is reported as. A reporter shows it in a line alone: where
// memory has run out there is none for an error box, and making one would fail in the platform.
inline constexpr const char* OutOfMemory = "Not enough memory";

template <class Text>
class HandlerErrors {
public:
    using Reporter = std::function<void(const Text& message)>;

    static void setReporter(Reporter reporter) { installed() = std::move(reporter); }

    // Hands the message to the installed reporter or, while none is installed, to fallback.
    template <class Fallback>
    static void report(const Text& message, Fallback&& fallback) {
        if (const Reporter& reporter = installed()) {
            reporter(message);
        } else {
            std::forward<Fallback>(fallback)(message);
        }
    }

private:
    // Made on first use, so that installing it never depends on the order of static
    // construction.
    static Reporter& installed() {
        static Reporter reporter;
        return reporter;
    }
};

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
