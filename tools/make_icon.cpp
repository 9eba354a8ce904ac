// make_icon: writes windows/picturelist.ico, the Windows executable's icon, at the sizes Windows
// asks for: 16, 20, 24, 40, 48 and 64 pixels, each drawn here on its own pixel grid, the 32
// pixel art of resources/pictures/mainicon.png as it is, and 256 pixels for Windows Vista and
// later, which read it as PNG. Every image is in the 16 VGA colours of the 32 pixel art, so the
// sizes up to 64 are stored as 4-bit bitmaps with a transparency mask, which Windows XP reads.
//
// Usage: make_icon <mainicon.png> <picturelist.ico>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QSaveFile>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include "ToolStart.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// The classic 16-colour VGA palette, in its usual order: the icon's only colours.
const QVector<QRgb> kVgaPalette{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
const QColor kBlack = kVgaPalette[0];
const QColor kOlive = kVgaPalette[3];
const QColor kNavy = kVgaPalette[4];
const QColor kSilver = kVgaPalette[7];
const QColor kGrey = kVgaPalette[8];
const QColor kYellow = kVgaPalette[11];
const QColor kWhite = kVgaPalette[15];

constexpr int kArtSize = 32;  // the hand-drawn art's size, whose coordinates the drawing uses
constexpr std::array kSizes{16, 20, 24, kArtSize, 40, 48, 64, 256};

// The 32 pixel art's shapes, in its own coordinates, placed on a grid of `size` pixels: each
// edge falls on a whole pixel of that grid and lines are whole pixels wide, so nothing is
// blurred or scaled from another size.
class Grid {
public:
    explicit Grid(int size) : size_(size) {}

    int at(double unit) const { return int(std::lround(unit * size_ / kArtSize)); }
    QRect rect(double left, double top, double right, double bottom) const {
        return QRect(QPoint(at(left), at(top)), QPoint(at(right) - 1, at(bottom) - 1));
    }
    // A line is a pixel wide up to 48 pixels, and grows with the size above that.
    int line() const { return std::max(1, size_ / 40); }

private:
    int size_;
};

// A box with an outline of `line` pixels: the outline in black, a white edge inside it on the
// top and left, an olive one on the right and bottom, as the art's folder is lit.
void litBox(QPainter& painter, const QRect& box, int line, const QColor& face) {
    painter.fillRect(box, kBlack);
    const QRect inside = box.adjusted(line, line, -line, -line);
    painter.fillRect(inside, kOlive);
    painter.fillRect(inside.adjusted(0, 0, -line, -line), kWhite);
    painter.fillRect(inside.adjusted(line, line, -line, -line), face);
}

// The open folder: its back with the tab, and the front flap leaning back over it.
void paintFolder(QPainter& painter, const Grid& grid) {
    const int line = grid.line();
    litBox(painter, grid.rect(2, 2, 10, 6), line, kYellow);
    litBox(painter, grid.rect(0, 4, 25, 21), line, kYellow);

    // The flap: a parallelogram, its top edge right of the back's and its bottom edge left.
    const QPolygon flap({QPoint(grid.at(7), grid.at(8)), QPoint(grid.at(30), grid.at(8)),
                         QPoint(grid.at(24), grid.at(21)), QPoint(grid.at(1), grid.at(21))});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlack);
    painter.drawPolygon(flap);
    const QPolygon inside = flap.translated(0, line);
    QPolygon face;
    for (int i = 0; i < inside.size(); ++i) {
        // Inset: the top corners right by a line, the right side in by two.
        const int dx = (i == 1 || i == 2) ? -2 * line : line;
        face << inside[i] + QPoint(dx, i >= 2 ? -line : 0);
    }
    painter.setBrush(kWhite);
    painter.drawPolygon(face);
    painter.setBrush(kYellow);
    painter.drawPolygon(face.translated(line, line));
}

// The drop-down field in front: a small folder and a highlighted line of text, and the arrow
// button at the right.
void paintField(QPainter& painter, const Grid& grid) {
    const int line = grid.line();
    const QRect field = grid.rect(5, 20, 32, 29);
    painter.fillRect(field, kBlack);
    painter.fillRect(field.adjusted(line, line, -line, -line), kWhite);

    litBox(painter, grid.rect(6, 22, 13, 27), line, kYellow);

    const QRect text = grid.rect(14, 22, 21, 25);
    painter.fillRect(text, kNavy);
    if (text.height() > 2 * line && text.width() > 2 * line) {
        painter.fillRect(text.adjusted(line, line, -line, -line), kWhite);
        painter.fillRect(text.adjusted(2 * line, line, -2 * line, -line), kNavy);
    }

    const QRect button = grid.rect(23, 21, 31, 28);
    painter.fillRect(button, kGrey);
    painter.fillRect(button.adjusted(0, 0, -line, -line), kSilver);
    // The arrow: a triangle pointing down, centred in the button.
    const int half = std::max(2, (button.width() - 2 * line) / 3);
    const int middle = button.left() + (button.width() - line) / 2;
    const int top = button.top() + (button.height() - half) / 2;
    for (int row = 0; row < half; ++row) {
        painter.fillRect(middle - (half - 1 - row), top + row, 2 * (half - 1 - row) + 1, 1, kBlack);
    }
}

QImage drawIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Grid grid(size);
    paintFolder(painter, grid);
    paintField(painter, grid);
    return icon;
}

// The palette index of an opaque pixel of the icon's colours.
int vgaIndex(QRgb pixel) {
    const int found = int(kVgaPalette.indexOf(pixel | 0xFF000000u));
    return found < 0 ? 0 : found;
}

int paddedRowBytes(int bits) {
    return (bits + 31) / 32 * 4;
}

// An icon image as Windows has read it since its first versions: a bitmap info header of twice
// the height, the 16-colour table, the colour rows and the transparency mask's rows (1 where
// clear), both bottom up.
QByteArray encodeBitmapImage(const QImage& icon) {
    const int size = icon.width();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const int colourRow = paddedRowBytes(size * 4);
    const int maskRow = paddedRowBytes(size);
    out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(4) << quint32(0)
        << quint32((colourRow + maskRow) * size) << qint32(0) << qint32(0) << quint32(16)
        << quint32(0);
    for (const QRgb colour : kVgaPalette) {
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<quint8> row(std::size_t(colourRow), 0);
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            const int index = qAlpha(pixel) == 0 ? 0 : vgaIndex(pixel);
            row[std::size_t(x / 2)] |= quint8(x % 2 == 0 ? index << 4 : index);
        }
        out.writeRawData(reinterpret_cast<const char*>(row.data()), colourRow);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<quint8> row(std::size_t(maskRow), 0);
        for (int x = 0; x < size; ++x) {
            if (qAlpha(icon.pixel(x, y)) == 0) {
                row[std::size_t(x / 8)] |= quint8(0x80 >> (x % 8));
            }
        }
        out.writeRawData(reinterpret_cast<const char*>(row.data()), maskRow);
    }
    return bytes;
}

QByteArray encodePng(const QImage& icon) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return bytes;
}

// The .ico file: its header, a directory entry for each image, then the images.
QByteArray encodeIcon(const std::vector<QImage>& icons) {
    std::vector<QByteArray> images;
    for (const QImage& icon : icons) {
        images.push_back(icon.width() > 255 ? encodePng(icon) : encodeBitmapImage(icon));
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(icons.size());
    auto offset = quint32(6 + 16 * icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int size = icons[i].width();
        const bool png = size > 255;
        // 0 stands for 256 in the directory's one-byte sizes.
        out << quint8(png ? 0 : size) << quint8(png ? 0 : size) << quint8(png ? 0 : 16) << quint8(0)
            << quint16(1) << quint16(png ? 32 : 4) << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images) {
        out.writeRawData(image.constData(), int(image.size()));
    }
    return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    UseOffscreenPlatform();
    const QGuiApplication app(argc, argv);
    const QStringList arguments = ToolArguments(2, "make_icon <mainicon.png> <picturelist.ico>");
    if (arguments.isEmpty()) {
        return 2;
    }
    const QImage art = QImage(arguments.at(1)).convertToFormat(QImage::Format_ARGB32);
    if (art.size() != QSize(kArtSize, kArtSize)) {
        qCritical("make_icon: %s is no %d pixel icon", qPrintable(arguments.at(1)), kArtSize);
        return 2;
    }
    std::vector<QImage> icons;
    for (const int size : kSizes) {
        icons.push_back(size == kArtSize ? art : drawIcon(size));
    }
    QSaveFile file(arguments.at(2));
    const QByteArray bytes = encodeIcon(icons);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCritical("make_icon: cannot write %s: %s", qPrintable(arguments.at(2)),
                  qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
