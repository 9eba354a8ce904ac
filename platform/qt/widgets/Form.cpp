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

// Screen readers take only a frame for a top-level window, the one they announce by its title;
// Qt presents a form, being a plain widget, as a filler.
QAccessibleInterface* FormAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

TForm::TForm(QWidget* parent) : QWidget(parent) {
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

void TForm::SetColor(TColor color) {
    color_ = color;
    applyColors();
}

void TForm::setFormFont(const TFont& font) {
    font_ = font;
    setFont(ToQFont(font));
    applyColors();
}

// Fixed colours are set once; scheme colours are taken again whenever the scheme changes.
void TForm::applyColors() {
    const QPalette scheme = QApplication::palette();
    QPalette own = palette();
    own.setColor(QPalette::Window,
                 color_.isNone() ? scheme.color(QPalette::Window) : ResolveColor(color_, scheme));
    own.setColor(QPalette::WindowText, ResolveColor(font_.Color, scheme));
    setPalette(own);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    outerBounds_ = QRect(left, top, width, height);
    move(placeOnScreen());
    resize(outerBounds_.size().shrunkBy(appliedMargins_));
}

// The window opens where its definition places it wherever it fits on the screen. Where it does
// not, it moves just enough for the whole frame to lie on the screen's free area; on a screen too
// small for that, its top-left corner stays on it, so the title bar and its buttons can be reached.
QPoint TForm::placeOnScreen() const {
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
void TForm::fitOuterSize() {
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
            applyColors();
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
    if (event->isAccepted()) {
        emit closed();
    }
}
