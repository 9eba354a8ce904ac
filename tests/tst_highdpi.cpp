// On a high-density screen the window keeps its layout in device-independent pixels and its
// pictures stay sharp: every picture pixel becomes a block of one colour, never a blend.
// Run with QT_SCALE_FACTOR set (2 and 1.5).
#include "FormFixture.h"

#include <QPainter>
#include <QSet>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace EntryColumns;

namespace {

// The colours of a picture as it is shown: its own pixels, plus what shows around them.
QSet<QRgb> colorsOf(const QImage& image) {
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y) | 0xFF000000U);
        }
    }
    return colors;
}

}  // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutScalesExactly();
    void picturesStaySharp_data();
    void picturesStaySharp();
    void entryColumnsHoldInIndependentPixels();
    void focusFrameEdgesAreAlike();

private:
    qreal ratio = 1;
};

void HighDpiTest::initTestCase() {
    const auto form = showForm();
    ratio = QtWidgetOf(form)->devicePixelRatioF();
    QVERIFY2(ratio > 1, "run this test with QT_SCALE_FACTOR above 1");
}

void HighDpiTest::layoutScalesExactly() {
    const auto form = showForm();
    QTRY_COMPARE(QtWidgetOf(form)->frameGeometry().size(), QSize(544, 375));
    QCOMPARE(QtWidgetOf(form->ComboBox1)->geometry(), QRect(117, 132, 135, 22));
    QCOMPARE(QtWidgetOf(form->Image3)->geometry(), QRect(267, 177, 242, 151));
    const QImage window = grabImage(QtWidgetOf(form));
    QCOMPARE(window.size(), (QSizeF(QtWidgetOf(form)->size()) * ratio).toSize());
    QCOMPARE(grabImage(QtWidgetOf(form->Image1)).size(), (QSizeF(111, 75) * ratio).toSize());
}

void HighDpiTest::picturesStaySharp_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("closed folder") << "Image1";
    QTest::newRow("open folder") << "Image2";
    QTest::newRow("reference picture") << "Image3";
}

void HighDpiTest::picturesStaySharp() {
    QFETCH(QString, box);
    const auto form = showForm();
    TImage* image = &QtWidgetOf(form)->findChild<ImageWidget*>(box)->control();
    const QImage source = image->Picture().Bitmap().impl().image();
    const QImage shown = grabImage(QtWidgetOf(image));
    const QSize covered = (QSizeF(std::min(source.width(), QtWidgetOf(image)->width()),
                                  std::min(source.height(), QtWidgetOf(image)->height())) *
                           ratio)
                              .toSize();
    if (ratio == 2) {
        // Each source pixel is a 2 x 2 block of its own colour.
        for (int y = 0; y < covered.height(); ++y) {
            for (int x = 0; x < covered.width(); ++x) {
                if (shown.pixel(x, y) != source.pixel(x / 2, y / 2)) {
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is not source pixel %3,%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(x / 2)
                                         .arg(y / 2)));
                }
            }
        }
    } else {
        // Nearest neighbour: no colour appears that the picture does not have.
        const QSet<QRgb> allowed = colorsOf(source);
        const QSet<QRgb> seen = colorsOf(shown.copy(QRect(QPoint(0, 0), covered)));
        QVERIFY2(allowed.contains(seen),
                 qPrintable(QStringLiteral("%1 blended colours").arg((seen - allowed).size())));
    }
}

// Painted at the screen's density, the entry's columns are those of a 96 ppi screen, scaled.
void HighDpiTest::entryColumnsHoldInIndependentPixels() {
    if (ratio != 2) {
        QSKIP("column blocks are whole device pixels only at a factor of 2");
    }
    const auto form = showForm();
    const QImage row = paintEntry(form->ComboBox1, 4, 16, odSelected, 2);
    const QRgb highlight = ResolveColor(clHighlight, QtWidgetOf(form->ComboBox1)->palette()).rgb();
    const QRgb window = ResolveColor(clWindow, QtWidgetOf(form->ComboBox1)->palette()).rgb();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 2 * PictureWidth; ++x) {
            QCOMPARE(row.pixel(x, y), SelectedBitmap->impl().image().pixel(x / 2, y / 2));
        }
        for (int x = 2 * PictureWidth; x < 2 * TextArea; ++x) {
            QCOMPARE(row.pixel(x, y), highlight);
        }
        QCOMPARE(row.pixel(2 * TextArea, y), window);
        QCOMPARE(row.pixel(2 * TextArea + 1, y), window);
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 2 * Text; x < row.width(); ++x) {
            const QRgb pixel = row.pixel(x, y);
            QVERIFY(pixel == window || pixel == qRgb(0, 0, 255));
        }
    }
    QVERIFY(findColor(row, qRgb(0, 0, 255), 2 * Text).count > 20);
}

// The dotted focus frame scales like everything else, and its four edges look alike at every
// scale, fractional ones too: along each edge a dot and the gap after it are each as many device
// pixels as the scale rounded, and so is each edge's thickness.
void HighDpiTest::focusFrameEdgesAreAlike() {
    const auto form = showForm();
    const QImage plain = paintEntry(form->ComboBox1, 1, 16, odSelected, ratio);
    const QImage framed = paintEntry(form->ComboBox1, 1, 16, odSelected | odFocused, ratio);
    const int dot = std::max(1, static_cast<int>(std::lround(ratio)));
    const int width = framed.width();
    const int height = framed.height();
    const auto changed = [&](int x, int y) {
        return plain.pixel(x, y) != framed.pixel(x, y);
    };
    // Runs of dotted and plain pixels along a line of device pixels, the two end runs left out
    // (the frame's corners).
    const auto runs = [](const std::function<bool(int)>& dotted, int length) {
        std::vector<int> found{1};
        for (int i = 1; i < length; ++i) {
            if (dotted(i) == dotted(i - 1)) {
                ++found.back();
            } else {
                found.push_back(1);
            }
        }
        return found.size() < 3 ? std::vector<int>{}
                                : std::vector<int>(found.begin() + 1, found.end() - 1);
    };
    // How many lines from the edge inwards carry a dot, away from the corners.
    const auto thickness = [&](const std::function<bool(int, int)>& dottedAt, int lines,
                               int along) {
        int count = 0;
        for (int line = 0; line < lines / 2; ++line) {
            for (int i = 3 * dot; i < along - 3 * dot; ++i) {
                if (dottedAt(line, i)) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };
    struct Edge {
        const char* name;
        std::vector<int> runs;
        int thickness;
    };
    const std::vector<Edge> edges{
        {"top", runs([&](int x) { return changed(x, 0); }, width),
         thickness([&](int y, int x) { return changed(x, y); }, height, width)},
        {"bottom", runs([&](int x) { return changed(x, height - 1); }, width),
         thickness([&](int y, int x) { return changed(x, height - 1 - y); }, height, width)},
        {"left", runs([&](int y) { return changed(0, y); }, height),
         thickness([&](int x, int y) { return changed(x, y); }, width, height)},
        {"right", runs([&](int y) { return changed(width - 1, y); }, height),
         thickness([&](int x, int y) { return changed(width - 1 - x, y); }, width, height)},
    };
    for (const Edge& edge : edges) {
        QVERIFY2(!edge.runs.empty(), edge.name);
        QVERIFY2(edge.thickness == dot,
                 qPrintable(QStringLiteral("%1 edge: %2 device pixels thick at scale %3")
                                .arg(QLatin1String(edge.name))
                                .arg(edge.thickness)
                                .arg(ratio)));
        for (const int length : edge.runs) {
            QVERIFY2(length == dot,
                     qPrintable(QStringLiteral("%1 edge: a run of %2 device pixels at scale %3")
                                    .arg(QLatin1String(edge.name))
                                    .arg(length)
                                    .arg(ratio)));
        }
    }
}

QTEST_MAIN(HighDpiTest)
#include "tst_highdpi.moc"
