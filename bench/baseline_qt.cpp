// The same window written the ordinary Qt way: a combo box of icon entries, picture labels and
// a caption, with the pictures and fonts the program ends up using.
#include "FirstFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int FolderSize = 16;
constexpr int EntryCount = 10;

QLabel* pictureLabel(QWidget* parent, const QPixmap& picture, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(picture);
    label->setGeometry(geometry);
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/mainicon.png")));

    QWidget window;
    new FirstFrameProbe(&window);
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(192, 107, 544, 375);
    // Chinese characters in the window's text come from the Song face, as in the program.
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing CN")});
    windowFont.setPixelSize(11);
    window.setFont(windowFont);

    const QPixmap strip(QStringLiteral(":/pictures/folders.xpm"));
    const QPixmap closedFolder = strip.copy(0, 0, FolderSize, FolderSize);
    const QPixmap openFolder = strip.copy(FolderSize, 0, FolderSize, FolderSize);
    QIcon folder(closedFolder);
    folder.addPixmap(openFolder, QIcon::Selected);

    auto* combo = new QComboBox(&window);
    combo->setGeometry(117, 132, 135, 22);
    QFont listFont(QStringLiteral("AR PL UMing CN"));
    listFont.setPixelSize(12);
    combo->setFont(listFont);
    combo->setMaxVisibleItems(8);
    for (int i = 0; i < EntryCount; ++i) {
        combo->addItem(folder, QString::number(i));
    }
    combo->setCurrentIndex(-1);

    pictureLabel(&window, closedFolder, QRect(262, 14, 111, 75));
    pictureLabel(&window, openFolder, QRect(266, 107, 106, 47));
    pictureLabel(&window, QPixmap(QStringLiteral(":/pictures/reference.bmp")),
                 QRect(267, 177, 242, 151));
    auto* caption = new QLabel(QStringLiteral("偶本意要做这样：——————》"), &window);
    caption->move(105, 213);
    caption->adjustSize();

    window.show();
    return QApplication::exec();
}
