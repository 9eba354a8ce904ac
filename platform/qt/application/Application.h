// The application object: it readies Qt, builds the windows from their definitions and runs
// the message loop.
#pragma once

#include "definition/FormLoader.h"
#include "widgets/Forms.h"

#include <memory>
#include <vector>

class QApplication;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the application: Qt itself (unless a test has already started it), the error box
    // for handlers' errors, what screen readers learn of the windows and lists, the font
    // substitutes, the drop-down lists' style and, once the message loop runs, the icon.
    void Initialize();
    // The same with the command line: Qt takes the options it knows, and the program answers
    // --help and --version; any other argument ends the program with status 2.
    void Initialize(int& argc, char** argv);

    // Builds a window of the given class from its definition and keeps it until Run ends;
    // the first one becomes the main window. A faulty definition raises an error and leaves
    // no window behind.
    template <class FormClass>
    void CreateForm(FormClass*& reference) {
        auto form = std::make_unique<FormClass>();
        LoadForm(*form);
        reference = form.get();
        adopt(std::move(form));
    }

    // Shows the main window and runs the message loop until it is closed; then the windows
    // and Qt are ended. Returns the loop's exit status.
    int Run();
    void Terminate();

    // The standard error box, for an error that ends start-up; then the windows and Qt are ended.
    void ShowException(const std::exception& error);
    // Reports an error that escaped an event handler, once the event being handled is over.
    void HandleException(const String& message);

private:
    void startQt(int& argc, char** argv);
    void readyForWindows();
    void adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> qtApplication_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool errorBoxOpen_ = false;
};

extern TApplication* const Application;
