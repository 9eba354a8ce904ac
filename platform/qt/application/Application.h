// The application over Qt: it readies Qt (the command line answered and the scale settings
// bounded first), creates the windows, runs the loop and ends it when the main window closes.
#pragma once

#include "Applications.h"
#include "definition/FormLoader.h"
#include "widgets/Form.h"

#include <memory>
#include <vector>

class QApplication;

class TApplication::Impl {
public:
    // Starts Qt: --help and --version are answered, Qt takes the options it knows, and any other
    // argument ends the program with status 2.
    void startQt(int& argc, char** argv);

    std::unique_ptr<QApplication> qtApplication_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool errorBoxOpen_ = false;
};
