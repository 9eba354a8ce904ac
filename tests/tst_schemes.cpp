// The list under the colour schemes people run: light ones keep the fixed black and blue text,
// dark and high-contrast ones get text that reads, and a scheme changed while the window is
// open repaints the window, the field and the open drop-down.
#include "FormFixture.h"
#include "graphics/Contrast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include <cmath>
#include <set>

namespace {

constexpr double ReadableContrast = 4.5;

struct Scheme {
    QColor window;
    QColor base;
    QColor text;
    QColor highlight;
    QColor highlightedText;
};

QPalette paletteOf(const Scheme& scheme) {
    QPalette palette(scheme.window);
    palette.setColor(QPalette::Base, scheme.base);
    palette.setColor(QPalette::Text, scheme.text);
    palette.setColor(QPalette::WindowText, scheme.text);
    palette.setColor(QPalette::ButtonText, scheme.text);
    palette.setColor(QPalette::Highlight, scheme.highlight);
    palette.setColor(QPalette::HighlightedText, scheme.highlightedText);
    return palette;
}

double contrast(QRgb a, QRgb b) {
    return ContrastRatio(QColor(a), QColor(b));
}

// The colours of the text columns other than the text area's own: the text's colours.
std::set<QRgb> textColors(const QImage& row, QRgb base) {
    std::set<QRgb> colors;
    for (int y = 0; y < row.height(); ++y) {
        for (int x = EntryColumns::Text; x < row.width(); ++x) {
            if (row.pixel(x, y) != base) {
                colors.insert(row.pixel(x, y));
            }
        }
    }
    return colors;
}

bool isBlue(QRgb color) {
    return qBlue(color) > qRed(color) + 40 && qBlue(color) > qGreen(color) + 40;
}

}  // namespace

Q_DECLARE_METATYPE(Scheme)

class SchemesTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QApplication::setPalette(lightPalette);
        form = showForm();
    }
    void cleanup() {
        form.reset();
        QApplication::setPalette(lightPalette);
    }

    void textReadsOnEveryScheme_data();
    void textReadsOnEveryScheme();
    void schemeChangedWhileOpenRepaints();
    void oneFocusIndicatorInEveryStyle_data();
    void oneFocusIndicatorInEveryStyle();

private:
    const QPalette lightPalette = QApplication::palette();
    std::unique_ptr<TForm1> form;
};

void SchemesTest::textReadsOnEveryScheme_data() {
    QTest::addColumn<Scheme>("scheme");
    QTest::addColumn<bool>("keepsFixedColors");
    const QPalette light = QApplication::palette();
    QTest::newRow("light: black and blue as they are")
        << Scheme{light.color(QPalette::Window), light.color(QPalette::Base),
                  light.color(QPalette::Text), light.color(QPalette::Highlight),
                  light.color(QPalette::HighlightedText)}
        << true;
    QTest::newRow("light yellow text area: still black and blue")
        << Scheme{QColor(240, 240, 240), QColor(255, 255, 225), Qt::black, QColor(0, 120, 215),
                  Qt::white}
        << true;
    QTest::newRow("dark, as KDE's dark scheme")
        << Scheme{QColor(32, 35, 38), QColor(27, 30, 32), QColor(252, 252, 252),
                  QColor(61, 174, 233), QColor(252, 252, 252)}
        << false;
    QTest::newRow("dark, as GNOME's dark theme")
        << Scheme{QColor(53, 53, 53), QColor(45, 45, 45), QColor(255, 255, 255),
                  QColor(21, 83, 158), QColor(255, 255, 255)}
        << false;
    QTest::newRow("high contrast, inverse")
        << Scheme{Qt::black, Qt::black, Qt::white, QColor(0, 255, 255), Qt::black} << false;
    QTest::newRow("dark text colour that does not read either")
        << Scheme{QColor(20, 20, 60), QColor(20, 20, 60), QColor(40, 40, 90), Qt::gray, Qt::white}
        << false;
}

// Every entry, the selected entry and the field, focused or not: one text colour that reads on
// the text area at 4.5 : 1 or better, blue for the selected look.
void SchemesTest::textReadsOnEveryScheme() {
    QFETCH(Scheme, scheme);
    QFETCH(bool, keepsFixedColors);
    QApplication::setPalette(paletteOf(scheme));
    const QRgb base = scheme.base.rgb();
    QTRY_COMPARE(QtWidgetOf(form->ComboBox1)->palette().color(QPalette::Base).rgb(), base);
    struct Look {
        const char* name;
        unsigned state;
        bool selected;
    };
    const Look looks[] = {{"entry", 0, false},
                          {"entry under the pointer", odSelected | odFocused, true},
                          {"selected entry", odSelected, true},
                          {"field", odComboBoxEdit, false},
                          {"focused field", odComboBoxEdit | odSelected | odFocused, true}};
    for (const Look& look : looks) {
        const QImage row = paintEntry(form->ComboBox1, 4, 16, look.state);
        // Inside any focus frame, which inverts the row's edge.
        const QImage inner = row.copy(0, 1, row.width() - 1, row.height() - 2);
        const std::set<QRgb> colors = textColors(inner, base);
        QVERIFY2(colors.size() == 1, look.name);
        const QRgb text = *colors.begin();
        QVERIFY2(
            contrast(text, base) >= ReadableContrast,
            qPrintable(QStringLiteral("%1: %2 on %3 is %4 : 1")
                           .arg(QLatin1String(look.name), QColor(text).name(), QColor(base).name())
                           .arg(contrast(text, base))));
        QVERIFY2(isBlue(text) == look.selected, look.name);
        if (keepsFixedColors) {
            QCOMPARE(text, look.selected ? qRgb(0, 0, 255) : qRgb(0, 0, 0));
        }
        // The pictures stay as fetched, on white; the strip keeps the scheme's highlight.
        const TBitmap& picture = look.selected ? *SelectedBitmap : *ItemBitmap;
        QCOMPARE(inner.copy(1, 0, 14, 14), picture.impl().image().copy(1, 1, 14, 14));
        QCOMPARE(inner.pixel(EntryColumns::PictureWidth + 2, 7),
                 look.selected ? scheme.highlight.rgb() : base);
    }
}

void SchemesTest::schemeChangedWhileOpenRepaints() {
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    combo->SetItemIndex(3);
    widget->showPopup();
    QAbstractItemView* list = widget->view();
    QTRY_VERIFY(list->isVisible());

    const Scheme dark{QColor(32, 35, 38), QColor(27, 30, 32), QColor(252, 252, 252),
                      QColor(61, 174, 233), QColor(252, 252, 252)};
    QApplication::setPalette(paletteOf(dark));
    const QRgb base = dark.base.rgb();
    const auto readsOnDark = [&](const QImage& row) {
        const std::set<QRgb> colors = textColors(row, base);
        return colors.size() == 1 && contrast(*colors.begin(), base) >= ReadableContrast;
    };
    // The open drop-down: row 0 as an entry, row 3 as the selected one.
    const auto rowImage = [&](int index) {
        const QRect rect = list->visualRect(list->model()->index(index, 0));
        return grabImage(list->viewport()).copy(rect.adjusted(0, 1, -1, -1));
    };
    QTRY_COMPARE(rowImage(0).pixel(EntryRowWidth / 2, 7), base);
    QVERIFY(readsOnDark(rowImage(0)));
    QVERIFY(readsOnDark(rowImage(3)));
    QVERIFY(isBlue(*textColors(rowImage(3), base).begin()));

    widget->hidePopup();
    QTRY_VERIFY(!list->isVisible());
    const QImage field = grabImage(widget).copy(widget->fieldRect().adjusted(0, 1, -1, -1));
    QCOMPARE(field.pixel(field.width() - 4, 7), base);
    QVERIFY(readsOnDark(field));
    // The window around the list takes the scheme's window colour.
    QCOMPARE(grabImage(QtWidgetOf(form)).pixel(5, 5), dark.window.rgb());
}

void SchemesTest::oneFocusIndicatorInEveryStyle_data() {
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<bool>("qtsOwn");
    // Qt's own, always there, and those of adwaita-qt6, which `make test` installs.
    for (const char* name : {"Fusion", "Windows"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    }
    for (const char* name : {"Adwaita", "Adwaita-Dark", "HighContrast"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
}

// Focused, the empty field changes only where its dotted frame runs: no style outline round the
// control, no box beside the arrow.
void SchemesTest::oneFocusIndicatorInEveryStyle() {
    QFETCH(QString, styleName);
    QFETCH(bool, qtsOwn);
    QStyle* style = QStyleFactory::create(styleName);
    if (style == nullptr && !qtsOwn) {
        QSKIP(qPrintable(styleName + QStringLiteral(" is not installed (Debian: adwaita-qt6)")));
    }
    QVERIFY2(style != nullptr, qPrintable(styleName + QStringLiteral(" is not installed")));
    QApplication::setStyle(style);
    TComboBox* combo = form->ComboBox1;
    ComboBoxWidget* widget = QtWidgetOf(combo);
    // The list takes a style of the application's kind once Qt has finished switching.
    QTRY_COMPARE(qobject_cast<const QProxyStyle*>(widget->style())->baseStyle()->name(),
                 style->name());
    // In the active window, where styles show their focus.
    QtWidgetOf(form)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(QtWidgetOf(form)));
    widget->clearFocus();
    QTRY_VERIFY(!widget->hasFocus());
    const QImage unfocused = grabImage(widget);
    // Reached with the keyboard, as some styles show only such focus.
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const QImage focused = grabImage(widget);

    const QRect frame = widget->fieldRect();
    int framePixels = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y)) {
                continue;
            }
            const bool onFrame =
                frame.contains(x, y) && !frame.adjusted(1, 1, -1, -1).contains(x, y);
            QVERIFY2(
                onFrame,
                qPrintable(
                    QStringLiteral("%1 marks the focus at %2,%3").arg(styleName).arg(x).arg(y)));
            ++framePixels;
        }
    }
    QVERIFY(framePixels > frame.width());
}

QTEST_MAIN(SchemesTest)
#include "tst_schemes.moc"
