#include "application/Application.h"

#include "Objects.h"
#include "WinApi.h"
#include "application/CloseKey.h"
#include "shared/HandlerDispatch.h"
#include "widgets/WindowClass.h"

#include <cstdio>
#include <string>

namespace {

// Posted when an error waits for its box: the box runs a message loop of its own, which must
// not start inside a paint or a measuring request. Posted to a window of the application's own,
// so that the loops of menus, of moving the window and of other boxes deliver it too.
constexpr UINT ShowErrorMessage = WM_APP + 1;

LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* application = WindowObject<TApplication>(window, message, lParam);
    if (message == ShowErrorMessage && application != nullptr) {
        application->impl().showPendingError(application->Title());
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() {
    if (impl_->messageWindow_ != nullptr && IsWindow(impl_->messageWindow_)) {
        DestroyWindow(impl_->messageWindow_);
    }
}

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    SetHandlerErrorReporter([this](const String& message) { HandleException(message); });
}

void TApplication::Initialize(int& /*argc*/, char** /*argv*/) {
    Initialize();
}

void TApplication::load(TForm& form, const TPublication& published) {
    LoadForm(form, published);
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (impl_->mainForm_ == nullptr) {
        impl_->mainForm_ = form.get();
        // Closing the main window ends the program.
        impl_->mainForm_->impl().OnClosed = [this] {
            Terminate();
        };
    }
    impl_->forms_.push_back(std::move(form));
}

int TApplication::Run() {
    int status = 0;
    if (impl_->mainForm_ != nullptr) {
        impl_->mainForm_->Show();
        MSG message{};
        BOOL got = FALSE;
        while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
            if (ClosesWindow(message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        status = got == -1 ? 1 : static_cast<int>(message.wParam);
    }
    impl_->mainForm_ = nullptr;
    impl_->forms_.clear();
    return status;
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

String TApplication::Title() const {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos) {
        name.resize(dot);
    }
    return String(name.empty() ? L"picturelist" : name);
}

void TApplication::HandleException(const String& message) {
    OutputDebugStringW((message + "\n").c_str());
    // One error box at a time: an error raised while one waits for its box or is shown in it is
    // not shown.
    if (impl_->pendingError_) {
        return;
    }
    impl_->pendingError_ = message;
    if (HWND window = impl_->messageWindow(*this); window != nullptr) {
        PostMessageW(window, ShowErrorMessage, 0, 0);
    }
}

HWND__* TApplication::Impl::messageWindow(TApplication& application) {
    if (messageWindow_ == nullptr) {
        messageWindow_ = CreateWindowExW(
            0, RegisteredWindowClass(L"PicturelistApplication", applicationProcedure), L"", 0, 0, 0,
            0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), &application);
    }
    return messageWindow_;
}

void TApplication::Impl::showPendingError(const String& title) {
    if (!pendingError_) {
        return;
    }
    HWND owner = mainForm_ != nullptr ? mainForm_->impl().Handle() : nullptr;
    MessageBoxW(owner, pendingError_->c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    pendingError_.reset();
}

void TApplication::ShowException(const std::exception& error) {
    const String message = String::fromUtf8(error.what());
    OutputDebugStringW((message + "\n").c_str());
    MessageBoxW(nullptr, message.c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

namespace {

TApplication& theApplication() {
    static TApplication application;
    return application;
}

}  // namespace

TApplication* const Application = &theApplication();
