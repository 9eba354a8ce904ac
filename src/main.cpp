/*
 * Starts the application, creates the form and runs it; a std::exception on the way is shown and
 * gives exit code 1.
 */
#include "Applications.h"
#include "Unit2.h"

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
