// Drives the real window with a long seeded run of random input (clicks on and off the list,
// pointer moves over the open drop-down, keys, wheel turns, resizes, hiding and showing again,
// focus changes) and checks after every batch that the list and its painting are still whole.
//
// Usage: soak [events [seed]]; SOAK_EVENTS and SOAK_SEED are read when an argument is missing.
// The seed is printed first, so that a failing run can be replayed exactly.
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPixmapCache>
#include <QWheelEvent>

#include <malloc.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

constexpr int BatchSize = 100;
constexpr int EntryCount = 10;
constexpr int PictureSize = 16;
constexpr long MemoryBaselineEvent = 1000;
// Below this many events the resident size says more about start-up than about growth.
constexpr long MemoryCheckMinimum = 10000;
constexpr long AllowedGrowth = 1024 * 1024;

// From /proc/self/statm: all resident pages, and those of them that are file-backed (the code
// and read-only data of the program and its libraries, which grow as new code paths run). Also
// what malloc counts as handed out, which pages of code and of freed memory do not move.
struct Memory {
    long resident = 0;
    long fileBacked = 0;
    long heapInUse = 0;
};

Memory measure() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    Memory memory;
    statm >> pages >> memory.resident >> memory.fileBacked;
    const long pageSize = sysconf(_SC_PAGESIZE);
    memory.resident *= pageSize;
    memory.fileBacked *= pageSize;
    const struct mallinfo2 heap = mallinfo2();
    memory.heapInUse = static_cast<long>(heap.uordblks + heap.hblkhd);
    return memory;
}

long numberFrom(int argc, char** argv, int position, const char* variable, long fallback) {
    const char* text = position < argc ? argv[position] : std::getenv(variable);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) {
        std::fprintf(stderr, "soak: '%s' is not a count\n", text);
        std::exit(2);
    }
    return value;
}

// The failing event and the seed are all a replay needs.
[[noreturn]] void fail(long event, unsigned seed, const QString& what) {
    std::fprintf(stderr, "soak: FAILED after event %ld (seed %u): %s\n", event, seed,
                 qPrintable(what));
    std::exit(1);
}

class Soak {
public:
    Soak(unsigned seed, std::unique_ptr<TForm1> form)
        : seed_(seed)
        , random_(seed)
        , form_(std::move(form))
        , combo_(form_->ComboBox1)
        , list_(QtWidgetOf(combo_)) {
        closedFolder_ = expectedPicture(*form_->ImageList1, 0);
        openFolder_ = expectedPicture(*form_->ImageList1, 1);
    }

    void run(long events) {
        Memory baseline;
        for (long event = 1; event <= events; ++event) {
            event_ = event;
            step();
            if (event % BatchSize == 0 || event == events) {
                checkInvariants();
            }
            if (event == MemoryBaselineEvent) {
                baseline = measureMemory(event);
            } else if (events >= MemoryCheckMinimum && event % (events / 10) == 0 &&
                       event != events) {
                // The course in between tells steady growth from a one-off step.
                measureMemory(event);
            }
        }
        const Memory end = measureMemory(events);
        if (events >= MemoryCheckMinimum) {
            checkGrowth(QStringLiteral("resident size"), baseline.resident, end.resident);
            checkGrowth(QStringLiteral("heap in use"), baseline.heapInUse, end.heapInUse);
        }
        std::printf(
            "soak: %ld events, seed %u: clicks %ld, moves %ld, keys %ld, wheel %ld, "
            "resizes %ld, reshows %ld, focus %ld; the list was open at %ld checks, "
            "had a selection at %ld\n",
            events, seed_, counts_.clicks, counts_.moves, counts_.keys, counts_.wheel,
            counts_.resizes, counts_.reshows, counts_.focus, counts_.openChecks,
            counts_.selectedChecks);
    }

private:
    struct Counts {
        long clicks = 0, moves = 0, keys = 0, wheel = 0, resizes = 0, reshows = 0, focus = 0;
        long openChecks = 0, selectedChecks = 0;
    };

    // Measured with the window at its first size and the freed heap handed back, so that what is
    // compared is what the program holds, not the size of the window's back buffer at that moment
    // or memory that malloc keeps for reuse.
    Memory measureMemory(long event) {
        QtWidgetOf(form_)->resize(firstSize_);
        QCoreApplication::processEvents();
        malloc_trim(0);
        const Memory memory = measure();
        std::printf(
            "soak: after %ld events: resident %ld KiB (%ld KiB of it file-backed), heap in use "
            "%ld KiB\n",
            event, memory.resident / 1024, memory.fileBacked / 1024, memory.heapInUse / 1024);
        std::fflush(stdout);
        return memory;
    }

    void checkGrowth(const QString& what, long atBaseline, long atEnd) const {
        const long growth = atEnd - atBaseline;
        check(growth <= AllowedGrowth, QStringLiteral("%1 grew by %2 KiB after event %3")
                                           .arg(what)
                                           .arg(growth / 1024)
                                           .arg(MemoryBaselineEvent));
    }

    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    bool popupOpen() const { return list_->view()->isVisible(); }
    QWidget* popup() const { return list_->view()->window(); }

    QPoint randomPointIn(const QRect& rect) {
        return {uniform(rect.left(), rect.right()), uniform(rect.top(), rect.bottom())};
    }

    // Through the window system, as a person's click arrives: an open drop-down sees clicks
    // outside it and closes.
    void clickInForm(const QPoint& formPoint) {
        QTest::mouseClick(QtWidgetOf(form_)->windowHandle(), Qt::LeftButton, {}, formPoint);
        ++counts_.clicks;
    }

    void step() {
        switch (uniform(0, 11)) {
            case 0:
            case 1:
                clickInForm(list_->mapTo(QtWidgetOf(form_), randomPointIn(list_->rect())));
                break;
            case 2:
                clickInForm(randomPointIn(QtWidgetOf(form_)->rect()));
                break;
            case 3:
            case 4:
                pointerOverDropDown();
                break;
            case 5:
            case 6:
            case 7:
                key();
                break;
            case 8:
                wheel();
                break;
            case 9:
                // Never so small that the list is cut off: a person cannot click what is not shown.
                QtWidgetOf(form_)->resize(uniform(280, 900), uniform(180, 700));
                ++counts_.resizes;
                break;
            case 10:
                if (chance(20)) {
                    reshow();
                } else {
                    focus();
                }
                break;
            default:
                if (!popupOpen() && chance(50)) {
                    list_->showPopup();  // so that the clicks below are not taken as double
                }
                pointerOverDropDown();
                break;
        }
        QCoreApplication::processEvents();
    }

    void pointerOverDropDown() {
        if (!popupOpen()) {
            clickInForm(list_->mapTo(QtWidgetOf(form_), list_->rect().center()));
            return;
        }
        // Anywhere on the drop-down: its rows, its frame and its scroll bar.
        const QPoint inPopup = randomPointIn(popup()->rect());
        if (chance(70)) {
            QTest::mouseMove(popup()->windowHandle(), inPopup);
            ++counts_.moves;
        } else {
            QTest::mouseClick(popup()->windowHandle(), Qt::LeftButton, {}, inPopup);
            ++counts_.clicks;
        }
    }

    void key() {
        static const Qt::Key keys[] = {
            Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,     Qt::Key_Right, Qt::Key_Home,
            Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F4,    Qt::Key_Return,
            Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space,    Qt::Key_Tab,   Qt::Key_0,
            Qt::Key_5,     Qt::Key_9,      Qt::Key_A,        Qt::Key_Z,
        };
        Qt::Key key = keys[uniform(0, static_cast<int>(std::size(keys)) - 1)];
        Qt::KeyboardModifiers modifiers;
        if (chance(8)) {
            key = Qt::Key_Down;
            modifiers = Qt::AltModifier;
        }
        QWidget* target = popupOpen() && chance(85) ? static_cast<QWidget*>(list_->view())
                          : QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                   : QtWidgetOf(form_);
        const char text = key >= Qt::Key_0 && key <= Qt::Key_9   ? static_cast<char>(key)
                          : key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>(key + 32)
                                                                 : 0;
        if (text != 0) {
            QTest::keyClick(target, text, modifiers);
        } else {
            QTest::keyClick(target, key, modifiers);
        }
        ++counts_.keys;
    }

    void wheel() {
        QWidget* target = popupOpen() ? list_->view()->viewport() : list_;
        const QPointF position = randomPointIn(target->rect());
        const int delta = chance(50) ? 120 : -120;
        QWheelEvent turn(position, target->mapToGlobal(position), QPoint(), QPoint(0, delta),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &turn);
        ++counts_.wheel;
    }

    // Showing the window again runs FormShow again, which refills the list with new pictures.
    void reshow() {
        QtWidgetOf(form_)->hide();
        QCoreApplication::processEvents();
        form_->Show();
        if (!QTest::qWaitForWindowExposed(QtWidgetOf(form_))) {
            fail(event_, seed_, QStringLiteral("the window was not exposed again"));
        }
        ++counts_.reshows;
    }

    void focus() {
        switch (uniform(0, 2)) {
            case 0:
                list_->clearFocus();
                break;
            case 1:
                list_->setFocus(Qt::TabFocusReason);
                break;
            default:
                QtWidgetOf(form_)->activateWindow();
                break;
        }
        ++counts_.focus;
    }

    void check(bool condition, const QString& what) const {
        if (!condition) {
            fail(event_, seed_, what);
        }
    }

    void checkInvariants() {
        check(ListReady, QStringLiteral("ListReady is false outside FormShow"));
        check(combo_->Items().Count() == EntryCount,
              QStringLiteral("%1 entries").arg(combo_->Items().Count()));
        for (int i = 0; i < EntryCount; ++i) {
            check(ToQString(combo_->Items().Strings(i)) == QString::number(i),
                  QStringLiteral("entry %1 reads '%2'")
                      .arg(i)
                      .arg(ToQString(combo_->Items().Strings(i))));
            check(combo_->Items().Objects(i) == ItemBitmap.get(),
                  QStringLiteral("entry %1 does not carry ItemBitmap").arg(i));
        }
        const int index = combo_->ItemIndex();
        check(index >= -1 && index < EntryCount, QStringLiteral("ItemIndex %1").arg(index));
        if (index >= 0) {
            ++counts_.selectedChecks;
        }
        if (popupOpen()) {
            ++counts_.openChecks;
            checkDropDownRows();
        } else {
            checkField();
        }
    }

    // Compares the folder at the rectangle's top-left with the expected one. A focus frame is
    // drawn by inverting pixels on the rectangle's outline, so those are left out when it has one.
    void checkFolder(const QImage& shown, const QRect& rect, const QImage& folder, bool framed,
                     const QString& where) const {
        const int inset = framed ? 1 : 0;
        for (int y = inset; y < std::min(PictureSize, rect.height() - inset); ++y) {
            for (int x = inset; x < PictureSize; ++x) {
                const QRgb pixel = shown.pixel(rect.left() + x, rect.top() + y);
                check(pixel == folder.pixel(x, y),
                      QStringLiteral("%1: pixel %2,%3 of the folder is %4, expected %5 (%6 folder)")
                          .arg(where)
                          .arg(x)
                          .arg(y)
                          .arg(pixel, 8, 16)
                          .arg(folder.pixel(x, y), 8, 16)
                          .arg(&folder == &openFolder_ ? "open" : "closed"));
            }
        }
    }

    // The closed list's field shows the selected entry with the open folder while the list has
    // the focus and with the closed folder otherwise. With no entry selected it shows nothing but
    // the window colour, inside the focus frame if it has one.
    void checkField() const {
        const QImage shown = grabImage(list_);
        const QRect field = list_->fieldRect();
        const bool focused = list_->hasFocus();
        const int index = combo_->ItemIndex();
        const QString where = QStringLiteral("field (entry %1, %2)")
                                  .arg(index)
                                  .arg(focused ? "focused" : "not focused");
        if (index >= 0) {
            checkFolder(shown, field, focused ? openFolder_ : closedFolder_, focused, where);
            return;
        }
        const QRect inside = focused ? field.adjusted(1, 1, -1, -1) : field;
        const QRgb window = list_->palette().color(QPalette::Base).rgb();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                check(shown.pixel(x, y) == window,
                      QStringLiteral("%1: pixel %2,%3 is %4, not the window colour %5")
                          .arg(where)
                          .arg(x - field.left())
                          .arg(y - field.top())
                          .arg(shown.pixel(x, y), 8, 16)
                          .arg(window, 8, 16));
            }
        }
    }

    // Every row wholly in view shows the open folder if it is the selected row and the closed
    // one otherwise.
    void checkDropDownRows() const {
        QAbstractItemView* view = list_->view();
        const QImage shown = grabImage(view->viewport());
        for (int row = 0; row < EntryCount; ++row) {
            const QModelIndex entry = view->model()->index(row, 0);
            const QRect rect = view->visualRect(entry);
            if (!view->viewport()->rect().contains(rect)) {
                continue;
            }
            const bool selected = view->selectionModel()->isSelected(entry);
            const bool framed = view->currentIndex() == entry;
            checkFolder(shown, rect, selected ? openFolder_ : closedFolder_, framed,
                        QStringLiteral("drop-down row %1").arg(row));
        }
    }

    unsigned seed_;
    std::mt19937 random_;
    std::unique_ptr<TForm1> form_;
    TComboBox* combo_;
    ComboBoxWidget* list_;  // the list as Qt sees it
    QSize firstSize_ = QtWidgetOf(form_)->size();
    QImage closedFolder_;
    QImage openFolder_;
    long event_ = 0;
    Counts counts_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The style keeps pixmaps of what it drew, up to 10 MiB, keyed among others by size; random
    // window sizes fill that cache slowly over the whole run and would hide any growth of ours.
    QPixmapCache::setCacheLimit(0);
    const long events = numberFrom(argc, argv, 1, "SOAK_EVENTS", 3000);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seed = static_cast<unsigned>(numberFrom(
        argc, argv, 2, "SOAK_SEED", static_cast<long>(static_cast<unsigned>(now.count()))));
    std::printf("soak: seed %u, %ld events (replay: soak %ld %u)\n", seed, events, events, seed);
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    Soak(seed, showForm()).run(events);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("soak: passed in %.1f s\n", took.count());
    return 0;
}
