// Builds the real main window from the definition the program carries, and reads what its list
// paints, for tests.
#pragma once

#include "QtWidgetOf.h"
#include "Unit2.h"
#include "application/Application.h"
#include "definition/FormLoader.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

// The window definition the program carries.
inline QJsonObject realDefinition() {
    QFile file(QStringLiteral(":/forms/TForm1.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("the program carries no window definition");
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A picture of the image list as the list hands it out, cut from its strip independently of
// the list's own copying: opaque pixels as they are, the rest white.
inline QImage expectedPicture(const TImageList& list, int picture) {
    const QImage strip = QtObjectOf(&list)->strip();
    QImage expected(list.Width(), list.Height(), QImage::Format_RGB32);
    for (int y = 0; y < list.Height(); ++y) {
        for (int x = 0; x < list.Width(); ++x) {
            const QRgb pixel = strip.pixel(picture * list.Width() + x, y);
            expected.setPixel(x, y, qAlpha(pixel) == 0 ? qRgb(255, 255, 255) : pixel | 0xFF000000U);
        }
    }
    return expected;
}

// As at program start: the list has never been filled.
inline std::unique_ptr<TForm1> createForm() {
    Application->Initialize();
    ListReady = false;
    auto form = std::make_unique<TForm1>();
    LoadForm(*form);
    return form;
}

inline std::unique_ptr<TForm1> showForm() {
    auto form = createForm();
    form->Show();
    if (!QTest::qWaitForWindowExposed(QtWidgetOf(form))) {
        qFatal("the window was never exposed");
    }
    return form;
}

inline QImage grabImage(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb windowColor(QWidget* widget) {
    return widget->palette().color(QPalette::Window).rgb();
}

// The columns of a painted entry, in independent pixels from the row's left edge: the picture,
// the fill colour, then the window-coloured text area with the text one column further in.
namespace EntryColumns {
constexpr int PictureWidth = 16;  // the list's pictures
constexpr int TextAreaGap = 5;    // after the picture, up to the text area
constexpr int TextGap = 6;        // after the picture, up to the text
constexpr int TextArea = PictureWidth + TextAreaGap;
constexpr int Text = PictureWidth + TextGap;
}  // namespace EntryColumns

constexpr int EntryRowWidth = 135;  // the list's width in the definition

// One entry painted through the owner-draw request into a row of its own, on magenta so that
// anything left unpainted shows. At a device pixel ratio above 1 the row has that many more
// pixels.
inline QImage paintEntry(TComboBox* combo, int index, int height, TOwnerDrawState state,
                         qreal ratio = 1) {
    QImage image((QSizeF(EntryRowWidth, height) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    QtWidgetOf(combo)->drawItem(painter, index, QRect(0, 0, EntryRowWidth, height), state);
    return image;
}

struct ColorBox {
    int left = INT_MAX;
    int top = INT_MAX;
    int bottom = -1;
    int count = 0;
};

// Where pixels of exactly one colour lie, from a column on.
inline ColorBox findColor(const QImage& image, QRgb color, int fromColumn) {
    ColorBox box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromColumn; x < image.width(); ++x) {
            if (image.pixel(x, y) == color) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
    }
    return box;
}

// Returns a description of the first pixel that breaks the entry's columns, or nothing.
// pictureWidth is the width of the pictures drawn (16, or 0 for empty ones).
inline std::optional<QString> checkEntryLayout(const QImage& row, const TBitmap& picture, QRgb fill,
                                               QRgb window, QRgb textColor, int pictureWidth) {
    const int textArea = pictureWidth + EntryColumns::TextAreaGap;
    const int text = pictureWidth + EntryColumns::TextGap;
    const auto fail = [](int x, int y, const char* what) {
        return std::optional<QString>(
            QStringLiteral("pixel %1,%2: %3").arg(x).arg(y).arg(QLatin1String(what)));
    };
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < textArea; ++x) {
            const bool onPicture = x < picture.Width() && y < picture.Height();
            const QRgb expected = onPicture ? picture.impl().image().pixel(x, y) : fill;
            if (row.pixel(x, y) != expected) {
                return fail(x, y, onPicture ? "not the picture" : "not the fill colour");
            }
        }
        for (int x = textArea; x < row.width(); ++x) {
            const QRgb pixel = row.pixel(x, y);
            if (pixel != window && (pixel != textColor || x < text)) {
                return fail(x, y, "neither the text area nor its text");
            }
        }
    }
    // The text starts within a couple of columns of its place (a glyph's own side bearing) and
    // at the row's top.
    const ColorBox found = findColor(row, textColor, textArea);
    if (found.count < 10 || found.left > text + 2 || found.top > 3 || found.bottom > 12) {
        return QStringLiteral("the text is not at the top-left of the text area");
    }
    return std::nullopt;
}
