// The program's window written with Qt alone, the one the benchmarks hold the program against: a
// combo box of folder-icon entries (the open folder when selected), picture labels and the caption,
// where the window definition places them. Its pictures are compiled in under :/pictures/.
#pragma once

#include <QBitmap>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

enum class PlainLook {
    // As a person would write it: Qt's default fonts and style.
    QtDefaults,
    // With the fonts the program ends up using and its eight visible rows.
    ProgramFonts,
};

inline void BuildPlainQtWindow(QWidget& window, PlainLook look) {
    constexpr int FolderSize = 16;
    constexpr int EntryCount = 10;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(192, 107, 544, 375);
    if (look == PlainLook::ProgramFonts) {
        // Chinese characters in the window's text come from the Song face, as in the program.
        QFont windowFont;
        windowFont.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing CN")});
        windowFont.setPixelSize(11);
        window.setFont(windowFont);
    }

    // The strip's transparent pixels are magenta, the colour the program's image list masks.
    QPixmap strip(QStringLiteral(":/pictures/folders.bmp"));
    strip.setMask(strip.createMaskFromColor(QColor(255, 0, 255)));
    const QPixmap closedFolder = strip.copy(0, 0, FolderSize, FolderSize);
    const QPixmap openFolder = strip.copy(FolderSize, 0, FolderSize, FolderSize);
    QIcon folder(closedFolder);
    folder.addPixmap(openFolder, QIcon::Selected);

    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("plain"));
    combo->setGeometry(117, 132, 135, 22);
    if (look == PlainLook::ProgramFonts) {
        QFont listFont(QStringLiteral("AR PL UMing CN"));
        listFont.setPixelSize(12);
        combo->setFont(listFont);
        combo->setMaxVisibleItems(8);
    }
    for (int i = 0; i < EntryCount; ++i) {
        combo->addItem(folder, QString::number(i));
    }
    combo->setCurrentIndex(-1);

    const auto pictureLabel = [&window](const QPixmap& picture, const QRect& geometry) {
        auto* label = new QLabel(&window);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(picture);
        label->setGeometry(geometry);
    };
    pictureLabel(closedFolder, QRect(262, 14, 111, 75));
    pictureLabel(openFolder, QRect(266, 107, 106, 47));
    pictureLabel(QPixmap(QStringLiteral(":/pictures/reference.bmp")), QRect(267, 177, 242, 151));
    auto* caption = new QLabel(QStringLiteral("偶本意要做这样：——————》"), &window);
    caption->move(105, 213);
    caption->adjustSize();
}
