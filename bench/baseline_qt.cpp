// The window written with Qt alone, with the pictures, fonts and icon the program ends up using.
#include "FirstFrame.h"
#include "PlainQtWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/mainicon.png")));
    QWidget window;
    new FirstFrameProbe(&window);
    BuildPlainQtWindow(window, PlainLook::ProgramFonts);
    window.show();
    return QApplication::exec();
}
