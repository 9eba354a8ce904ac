// Alt+F4 for the window it was pressed in, whatever inside it has the keyboard.
#pragma once

struct tagMSG;

// Windows' default window procedure closes the top-level window on Alt+F4, but Wine's combo box
// keeps the key while it has the focus and while its drop-down is open. For a message that is
// Alt+F4, asks the active window to close and says so: the message loop then does not
// dispatch it.
bool ClosesWindow(const tagMSG& message);
