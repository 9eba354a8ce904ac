// The application object: it readies the platform, builds the windows from their definitions and
// runs the message loop.
#pragma once

#include "Publications.h"
#include "Text.h"

#include <exception>
#include <memory>

class TForm;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the application: the platform itself (on Qt, unless a test has already started
    // it), the error box for handlers' errors, and what every window needs of the platform.
    void Initialize();
    // The same with the command line, which the platform's layer answers (on Windows the program
    // takes no arguments, so it changes nothing).
    void Initialize(int& argc, char** argv);

    // Builds a window of the given class from its definition and keeps it until Run ends;
    // the first one becomes the main window. A faulty definition raises an error and leaves
    // no window behind.
    template <class FormClass>
    void CreateForm(FormClass*& reference) {
        auto form = std::make_unique<FormClass>();
        load(*form, FormClass::Published());
        reference = form.get();
        adopt(std::move(form));
    }

    // Shows the main window and runs the message loop until it is closed; then the windows are
    // ended. Returns the loop's exit status.
    int Run();
    void Terminate();

    // The standard error box, for an error that ends start-up.
    void ShowException(const std::exception& error);
    // Reports an error that escaped an event handler, once the event being handled is over.
    void HandleException(const String& message);

    // The program's name, the error box's title.
    String Title() const;

    // The platform's application behind it, which only the layer knows.
    class Impl;
    Impl& impl() { return *impl_; }

private:
    static void load(TForm& form, const TPublication& published);
    void adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<Impl> impl_;
};

extern TApplication* const Application;
