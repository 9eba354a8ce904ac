// The floor: what any Qt Widgets program pays to show one empty window.
#include "FirstFrame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    new FirstFrameProbe(&window);
    window.show();
    return QApplication::exec();
}
