// The application object: it readies the Windows controls, builds the windows from their
// definitions and runs the message loop.
#pragma once

#include "definition/FormLoader.h"
#include "widgets/Forms.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the application: the common controls and the error box for handlers' errors.
    void Initialize();
    // The same; the program takes no arguments, so the command line changes nothing.
    void Initialize(int& argc, char** argv);

    // Builds a window of the given class from its definition and keeps it until Run ends;
    // the first one becomes the main window. A faulty definition raises an error and leaves
    // no window behind.
    template <class FormClass>
    void CreateForm(FormClass*& reference) {
        auto form = std::make_unique<FormClass>();
        LoadForm(*form, FormClass::Published());
        reference = form.get();
        adopt(std::move(form));
    }

    // Shows the main window and runs the message loop until it is closed; then the windows
    // are destroyed. Returns the loop's exit status.
    int Run();
    void Terminate();

    // The standard error box, for an error that ends start-up.
    void ShowException(const std::exception& error);
    // Reports an error that escaped an event handler, once the message being handled is over.
    void HandleException(const String& message);

    // The program's name, the error box's title.
    String Title() const;

    // Shows the error a handler raised, if one waits for its box.
    void showPendingError();

private:
    void adopt(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    // The error waiting for its box or shown in it.
    std::optional<String> pendingError_;
    HWND__* messageWindow_ = nullptr;
};

extern TApplication* const Application;
