/*
 * Initializes the application, creates the window and runs it; a std::exception from these steps
 * is shown and yields exit code 1.
 */
#include "Unit2.h"
#include "application/Application.h"

int main(int argc, char* argv[]) {
    try {
        Application->Initialize(argc, argv);
        Application->CreateForm(Form1);
        return Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return 1;
    }
}
