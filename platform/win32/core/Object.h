// The class library's base classes: every object, and every control that is a window of its own.
#pragma once

struct HWND__;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};

// A control with a window of its own, once it has been created.
class TWinControl : public TObject {
public:
    HWND__* Handle() const { return handle_; }

protected:
    void setHandle(HWND__* handle) { handle_ = handle; }

private:
    HWND__* handle_ = nullptr;
};
