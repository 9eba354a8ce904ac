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
    // The window an error waiting for its box is posted to, made at the first error: a window's
    // making would cost every start-up milliseconds under Wine. Null where none can be made.
    HWND__* messageWindow(TApplication& application);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    // The error waiting for its box or shown in it.
    std::optional<String> pendingError_;
    HWND__* messageWindow_ = nullptr;
};
