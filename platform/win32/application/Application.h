// The application over the Windows API: it readies the Windows controls, creates the windows,
// runs the message loop and ends it when the main window closes.
#pragma once

#include "Applications.h"
#include "shared/FormLoader.h"
#include "widgets/Form.h"

#include <memory>
#include <optional>
#include <vector>

class TApplication::Impl {
public:
    // Shows the error a handler raised, if one waits for its box.
    void showPendingError(const String& title);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    // The error waiting for its box or shown in it.
    std::optional<String> pendingError_;
    HWND__* messageWindow_ = nullptr;
};
