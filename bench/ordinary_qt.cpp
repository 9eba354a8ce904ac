// The window as a person would write it with Qt and nothing else: the default fonts and style,
// without a window icon.
#include "FirstFrame.h"
#include "PlainQtWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    new FirstFrameProbe(&window);
    BuildPlainQtWindow(window, PlainLook::QtDefaults);
    window.show();
    return QApplication::exec();
}
