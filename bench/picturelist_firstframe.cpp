// The program's own start-up, ended after the first paint of its window.
#include "FirstFrame.h"
#include "Unit2.h"
#include "application/Application.h"

int main() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        new FirstFrameProbe(&Form1->impl().widget());
        return Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return 1;
    }
}
