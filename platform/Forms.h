// Windows built from their definitions, and the application object that runs them.
#pragma once

#include "FormLoader.h"
#include "Graphics.h"

#include <QWidget>

#include <memory>
#include <vector>

class QApplication;

// A top-level window. Its position and size are those of its outer frame, as the window
// definition gives them; the client area is what is left inside the frame.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(TNotifyEvent OnShow READ showHandler WRITE setShowEvent)

public:
    explicit TForm(QWidget* parent = nullptr);

    String Caption() const { return windowTitle(); }
    void SetCaption(const String& caption) { setWindowTitle(caption); }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont Font() const { return font_; }
    void SetFont(const TFont& font);
    void SetBounds(int left, int top, int width, int height);

    void Show() { show(); }

    // Fired before the window becomes visible, each time it is shown.
    TNotifyEvent OnShow;
    TNotifyEvent showHandler() const { return OnShow; }
    void setShowEvent(const TNotifyEvent& handler) { OnShow = handler; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyColours();
    void fitOuterSize();

    TColor color_ = clBtnFace;
    TFont font_;
    QRect outerBounds_;
    QMargins appliedMargins_;
    bool framed_ = false;
};

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the application: Qt itself (unless a test has already started it), the style,
    // the font substitutes and the application's icon.
    void Initialize();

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
    // are destroyed. Returns the loop's exit status.
    int Run();
    void Terminate();
    TForm* MainForm() const { return mainForm_; }

    // The standard error box, for an error that ends start-up.
    void ShowException(const std::exception& error);
    // Reports an error that escaped an event handler, once the event being handled is over.
    void HandleException(const String& message);

private:
    void adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> qtApplication_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool errorBoxOpen_ = false;
};

extern TApplication* const Application;
