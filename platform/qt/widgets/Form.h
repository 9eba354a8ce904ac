// A top-level window of the class library.
#pragma once

#include "Events.h"
#include "Publications.h"
#include "graphics/Fonts.h"
#include "widgets/WinControl.h"

#include <QWidget>

class QAccessibleInterface;

// What screen readers learn of a form; installed with QAccessible::installFactory.
QAccessibleInterface* FormAccessibility(const QString& className, QObject* object);

// A top-level window. Its position and size are those of its outer frame, as the window
// definition gives them; the client area is what is left inside the frame.
class TForm : public QWidget, public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont Font READ formFont WRITE setFormFont)
    Q_PROPERTY(TNotifyEvent OnShow READ showHandler WRITE setShowHandler)

public:
    explicit TForm(QWidget* parent = nullptr);

    String Caption() const { return ToString(windowTitle()); }
    void SetCaption(const String& caption) { setWindowTitle(ToQString(caption)); }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The class library's font of the window; QWidget::font() is the Qt font made from it.
    TFont formFont() const { return font_; }
    void setFormFont(const TFont& font);
    void SetBounds(int left, int top, int width, int height);

    void Show() { show(); }

    // Fired before the window becomes visible, each time it is shown.
    TNotifyEvent OnShow;
    TNotifyEvent showHandler() const { return OnShow; }
    void setShowHandler(const TNotifyEvent& handler) { OnShow = handler; }

signals:
    // The window has closed: nothing refused the close.
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyColors();
    void fitOuterSize();
    QPoint placeOnScreen() const;

    TColor color_ = clBtnFace;
    TFont font_;
    QRect outerBounds_;
    QMargins appliedMargins_;
    bool framed_ = false;
};
