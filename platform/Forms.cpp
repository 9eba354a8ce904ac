#include "Forms.h"

#include "Dispatch.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cstdio>

namespace {

TApplication theApplication;

// Qt's default style opens a list that cannot be edited as a menu over the field, showing every
// entry at once. A drop-down list opens below its field and scrolls past its row limit.
class DropDownListStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Window definitions name the faces of the system they were made on. Qt looks for the first
// installed face of each list when the named one is missing.
void installFontSubstitutes() {
    QFont::insertSubstitutions(
        SystemChineseFace,
        {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN"),
         QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL SungtiL GB"),
         QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
         QStringLiteral("Droid Sans Fallback")});
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
         QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")});
}

// Screen readers take only a frame for a top-level window, the one they announce by its title;
// Qt presents a form, being a plain widget, as a filler.
QAccessibleInterface* formAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

TApplication* const Application = &theApplication;

void ReportHandlerError(const String& message) {
    Application->HandleException(message);
}

TForm::TForm(QWidget* parent) : QWidget(parent) {
    applyColours();
}

void TForm::SetColor(TColor color) {
    color_ = color;
    applyColours();
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    setFont(font.toQFont());
    applyColours();
}

// Fixed colours are set once; scheme colours are taken again whenever the scheme changes.
void TForm::applyColours() {
    const QPalette scheme = QApplication::palette();
    QPalette own = palette();
    own.setColor(QPalette::Window,
                 color_.isNone() ? scheme.color(QPalette::Window) : color_.resolve(scheme));
    own.setColor(QPalette::WindowText, font_.Color.resolve(scheme));
    setPalette(own);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    outerBounds_ = QRect(left, top, width, height);
    move(left, top);
    resize(outerBounds_.size().shrunkBy(appliedMargins_));
}

// The frame's size is known only once a window manager has framed the window, so the client
// area is fitted whenever the frame changes; a size the user chose is left alone. Position and
// size are set together: a bare resize sends the position Qt last saw, which while the window
// manager reparents the window can be a passing one, and the window would jump there.
void TForm::fitOuterSize() {
    if (!isVisible()) {
        return;
    }
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    if (margins == appliedMargins_) {
        return;
    }
    appliedMargins_ = margins;
    // The first frame puts the window where its definition says; a later one keeps it in place.
    const QPoint clientTopLeft =
        framed_ ? client.topLeft() : outerBounds_.topLeft() + QPoint(margins.left(), margins.top());
    framed_ = true;
    setGeometry(QRect(clientTopLeft, outerBounds_.size().shrunkBy(margins)));
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
            // A window manager frames the window without moving or resizing its client area, so
            // nothing reaches the widget then; the window's first exposure comes after the frame.
            if (QWindow* window = windowHandle()) {
                window->installEventFilter(this);
            }
            fitOuterSize();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            fitOuterSize();
            break;
        case QEvent::ApplicationPaletteChange:
            applyColours();
            break;
        default:
            break;
    }
    return handled;
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        fitOuterSize();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from being minimised is not being shown anew.
    if (!event->spontaneous() && OnShow) {
        Dispatch([this] { OnShow(this); });
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && Application->MainForm() == this) {
        Application->Terminate();
    }
}

TApplication::TApplication() = default;

// Run tears Qt down before the program ends. When start-up failed, Qt is still up here, after
// main has returned, where some of its own statics are already gone: it is left to the system
// rather than torn down half-way.
TApplication::~TApplication() {
    if (qtApplication_) {
        static_cast<void>(qtApplication_.release());
    }
}

void TApplication::Initialize() {
    if (QCoreApplication::instance() == nullptr) {
        // The program takes no arguments; Qt is told only the program's name.
        static int argc = 1;
        static char* argv[] = {program_invocation_name, nullptr};
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    // Window managers and docks match the window to the program's desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("picturelist"));
    QAccessible::installFactory(formAccessibility);
    installFontSubstitutes();
    QApplication::setStyle(new DropDownListStyle);
    // The icon is a PNG, which Qt reads itself; an .ico would load image plugins at start-up.
    const QString icon = QStringLiteral(":/icons/mainicon.png");
    if (QFile::exists(icon)) {
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ReadPicture(icon))));
    }
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    int status = 0;
    if (mainForm_ != nullptr) {
        mainForm_->Show();
        status = QApplication::exec();
    }
    mainForm_ = nullptr;
    forms_.clear();
    qtApplication_.reset();
    return status;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::HandleException(const String& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // Only one error box is open at a time; errors raised while it is open go to standard error.
    if (errorBoxOpen_ || QCoreApplication::instance() == nullptr) {
        return;
    }
    errorBoxOpen_ = true;
    // The box runs a message loop of its own, which must not start inside a paint or a show.
    QTimer::singleShot(0, qApp, [this, message] {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              message);
        errorBoxOpen_ = false;
    });
}

void TApplication::ShowException(const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (QCoreApplication::instance() != nullptr) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
    }
}
