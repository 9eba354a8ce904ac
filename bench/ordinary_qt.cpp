// The window as a person would write it with Qt and nothing else: a combo box of icon entries,
// picture labels and a caption, in the default fonts and style, without a window icon.
#include "FirstFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QWidget window;
    new FirstFrameProbe(&window);
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(192, 107, 544, 375);

    const QPixmap strip(QStringLiteral(":/pictures/folders.xpm"));
    const QPixmap closedFolder = strip.copy(0, 0, 16, 16);
    const QPixmap openFolder = strip.copy(16, 0, 16, 16);
    QIcon folder(closedFolder);
    folder.addPixmap(openFolder, QIcon::Selected);

    auto* combo = new QComboBox(&window);
    combo->setGeometry(117, 132, 135, 22);
    for (int i = 0; i < 10; ++i) {
        combo->addItem(folder, QString::number(i));
    }
    combo->setCurrentIndex(-1);

    auto* closed = new QLabel(&window);
    closed->setPixmap(closedFolder);
    closed->setGeometry(262, 14, 111, 75);
    auto* open = new QLabel(&window);
    open->setPixmap(openFolder);
    open->setGeometry(266, 107, 106, 47);
    auto* reference = new QLabel(&window);
    reference->setPixmap(QPixmap(QStringLiteral(":/pictures/reference.bmp")));
    reference->setGeometry(267, 177, 242, 151);
    auto* caption = new QLabel(QStringLiteral("偶本意要做这样：——————》"), &window);
    caption->move(105, 213);

    window.show();
    return QApplication::exec();
}
