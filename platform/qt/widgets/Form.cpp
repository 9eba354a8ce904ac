#include "widgets/Form.h"

#include "shared/HandlerDispatch.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <memory>

// Screen readers take only a frame for a top-level window, the one they announce by its title;
// Qt presents a form, being a plain widget, as a filler.
QAccessibleInterface* FormAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* form = qobject_cast<FormWidget*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

FormWidget::FormWidget(TForm& form) : form_(form) {
    // The window colour is the palette's, which Qt fills the background with.
    setAutoFillBackground(true);
    applyColors();
    // Alt+F4 closes a window in every state and on every desktop. Where the window manager binds
    // the key it never reaches the window; where nothing does (a bare X server, weston), the
    // window closes itself rather than leave the key dead, whichever of its controls has the
    // keyboard. An open drop-down holds the keyboard, so the window manager never sees the key
    // then: it is the window's in its pop-ups too.
    auto* closeKey = new QShortcut(QKeyCombination(Qt::AltModifier, Qt::Key_F4), this);
    closeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void FormWidget::setColor(TColor color) {
    color_ = color;
    applyColors();
}

void FormWidget::setFormFont(const TFont& font) {
    font_ = font;
    setFont(ToQFont(font));
    applyColors();
}

// Fixed colours are set once; scheme colours are taken again whenever the scheme changes.
void FormWidget::applyColors() {
    const QPalette scheme = QApplication::palette();
    QPalette own = palette();
    own.setColor(QPalette::Window,
                 color_.isNone() ? scheme.color(QPalette::Window) : ResolveColor(color_, scheme));
    own.setColor(QPalette::WindowText, ResolveColor(font_.Color, scheme));
    setPalette(own);
}

void FormWidget::setOuterBounds(const QRect& bounds) {
    outerBounds_ = bounds;
    move(placeOnScreen());
    resize(outerBounds_.size().shrunkBy(appliedMargins_));
}

// The window opens where its definition places it wherever it fits on the screen. Where it does
// not, it moves just enough for the whole frame to lie on the screen's free area; on a screen too
// small for that, its top-left corner stays on it, so the title bar and its buttons can be reached.
QPoint FormWidget::placeOnScreen() const {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return outerBounds_.topLeft();
    }
    const QRect available = shownOn->availableGeometry();
    QPoint topLeft = outerBounds_.topLeft();
    topLeft.setX(std::min(topLeft.x(), available.right() + 1 - outerBounds_.width()));
    topLeft.setY(std::min(topLeft.y(), available.bottom() + 1 - outerBounds_.height()));
    topLeft.setX(std::max(topLeft.x(), available.left()));
    topLeft.setY(std::max(topLeft.y(), available.top()));
    return topLeft;
}

// The frame's size is known only once a window manager has framed the window, so the client
// area is fitted whenever the frame changes while the window still has the size it opened with.
// Any other size was chosen by the user or the window manager (maximised, full screen, tiled,
// dragged) and holds: asking for ours back would make the window manager drop its state. Position
// and size are set together: a bare resize sends the position Qt last saw, which while the window
// manager reparents the window can be a passing one, and the window would jump there. The frame
// is the window's own account of it: the widget's copy is not renewed on Qt 6.11 when Wayland's
// title bar, drawn by Qt, comes after the window is shown.
void FormWidget::fitOuterSize() {
    const QWindow* window = windowHandle();
    if (!isVisible() || window == nullptr) {
        return;
    }
    const QMargins margins = window->frameMargins();
    const QRect client = geometry();
    if (margins == appliedMargins_) {
        return;
    }
    const bool openingSize = client.size() == outerBounds_.size().shrunkBy(appliedMargins_);
    appliedMargins_ = margins;
    if (!openingSize || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
        return;
    }
    // The first frame puts the window where its definition says; a later one keeps it in place.
    const QPoint clientTopLeft =
        framed_ ? client.topLeft() : placeOnScreen() + QPoint(margins.left(), margins.top());
    framed_ = true;
    setGeometry(QRect(clientTopLeft, outerBounds_.size().shrunkBy(margins)));
}

bool FormWidget::event(QEvent* event) {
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
            applyColors();
            break;
        default:
            break;
    }
    return handled;
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        fitOuterSize();
    }
    return QWidget::eventFilter(watched, event);
}

void FormWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from being minimised is not being shown anew.
    if (!event->spontaneous() && form_.OnShow) {
        Dispatch([this] { form_.OnShow(&form_); });
    }
}

void FormWidget::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

TForm::Impl::Impl(TForm& form) : TControl::Impl(std::make_unique<FormWidget>(form)) {}

TForm::TForm() : TWinControl(std::make_unique<Impl>(*this)) {}

// The components go first, with their widgets, which are children of the window's.
TForm::~TForm() = default;

TForm::Impl& TForm::impl() const {
    return static_cast<Impl&>(TControl::impl());
}

String TForm::Caption() const {
    return ToString(impl().widget().windowTitle());
}

void TForm::SetCaption(const String& caption) {
    impl().widget().setWindowTitle(ToQString(caption));
}

TColor TForm::Color() const {
    return impl().widget().color();
}

void TForm::SetColor(TColor color) {
    impl().widget().setColor(color);
}

const TFont& TForm::Font() const {
    return impl().widget().formFont();
}

void TForm::SetFont(const TFont& font) {
    impl().widget().setFormFont(font);
}

void TForm::Show() {
    impl().widget().show();
}

void TForm::Close() {
    impl().widget().close();
}
