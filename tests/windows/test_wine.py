#!/usr/bin/python3
"""End-to-end tests of a Windows executable: run by Wine on a Chinese Windows system of the
tests' own (picturelist_testing.wine), on a virtual X screen, driven as a user drives it and
checked on screenshots with the same driver, views and pixel tables as the Linux program.

    test_wine.py --program build/windows/picturelist-i686.exe --source . --template build/wine [--dpi 144]

At 96 dpi the window, its painting, the mouse and the keys; at 144 dpi the layout the design
resolution rule gives. Wine draws the Windows frame and the system colours are its own, which the
checks read from the screen (the window colour) rather than assume.
"""

import argparse
import os
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import test_program as linux  # noqa: E402
from picturelist_testing import wine  # noqa: E402
from picturelist_testing.builds import not_built  # noqa: E402
from picturelist_testing.wine import WineProgram, WineScreen, WineTemplate  # noqa: E402

OPTIONS = argparse.Namespace(template=None, dpi=96)


# The height of the form's text (GetTextMetrics' tmHeight) in the template's systems, where Wine's
# own MS Sans Serif is installed, and its design height.
TEXT_HEIGHTS = {96: 13, 144: 20, 288: 40}
DESIGN_TEXT_HEIGHT = 13


def design_scale(dpi):
    """The design resolution rule: the form's font height at this density, and the factor every
    length follows (the height of its text there over the design's, never below 1), as a
    function."""
    font = linux.FontDensityTest.mul_div(linux.FONT_HEIGHT, dpi, linux.DESIGN_PPI)
    text = TEXT_HEIGHTS[dpi]
    factor = (text, DESIGN_TEXT_HEIGHT) if text > DESIGN_TEXT_HEIGHT else (1, 1)
    return font, lambda value: linux.FontDensityTest.mul_div(value, *factor)


def new_wine_screen(dpi=None, **size):
    return WineScreen(WineTemplate(OPTIONS.template), dpi or OPTIONS.dpi, **size)


def locate_by_the_closed_folder(test_class, scaled):
    """Tells the program where its client area starts: where Image1 shows the closed folder."""
    WineProgram.landmark = (test_class.closed_folder, (scaled(linux.IMAGE1[0]), scaled(linux.IMAGE1[1])))


class OnWine:
    """Mixed into the Linux tests' classes: the screen is a Wine one at the run's density."""

    @classmethod
    def setUpClass(cls):
        if OPTIONS.dpi != 96:
            raise unittest.SkipTest("the window's checks at the design resolution; the layout at %d dpi below" % OPTIONS.dpi)
        cls.screen = new_wine_screen()
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()
        locate_by_the_closed_folder(cls, lambda value: value)


class ProgramTest(OnWine, linux.ProgramTest):
    """The window, its components, the list's rows, hover, click, Alt+F4 and closing, as on Linux."""

    def test_window_opens_where_its_definition_places_it(self):
        # Wine draws the frame into the X window: the X window is the outer window, at the
        # definition's place and size, with a frame round the client area and a caption above it.
        self.assertEqual(self.program.outer_geometry(), linux.WINDOW)
        left, right, top, bottom = self.program.frame_extents()
        self.assertGreater(left, 0, "a sizeable frame")
        self.assertGreater(top, left, "a caption above the client area")
        title = self.screen.run(["xprop", "-id", str(self.program.window), "WM_NAME"]).stdout
        self.assertIn('"Form1"', title)

    def test_closing_while_the_list_is_open_ends_the_program(self):
        self.skipTest("Wine's frame takes no close request from the X server; Alt+F4 with the list open is checked")

    def test_wheel_over_the_open_list_moves_the_highlight_to_the_pointer(self):
        # Windows' list scrolls under the wheel and keeps its highlight on the entry it marked
        # until the pointer moves; a click then picks the entry under the pointer.
        view, opened_at = self.open_list()
        shapes = self.entry_shapes(view)
        rows = self.drop_down_rows(view)
        pointed = 3
        self.screen.move_pointer(*self.program.to_screen(rows[pointed][0] + 60, rows[pointed][1] + linux.ROW_HEIGHT // 2))
        self.wait_for_view(lambda v: self.marked_rows(v) == [pointed], "the entry under the pointer to be marked")
        self.screen.xdotool("click", "5")
        view = self.wait_for_view(
            lambda v: v.text_shape(*self.drop_down_rows(v)[0]) in shapes[1:], "the rows to scroll under the wheel"
        )
        # The list shows entries from the second or third on: the one under the pointer is
        # among the first eight, whose texts are known.
        under_pointer = shapes.index(view.text_shape(*self.drop_down_rows(view)[0])) + pointed
        x, y = self.drop_down_rows(view)[pointed]
        self.screen.move_pointer(*self.program.to_screen(x + 61, y + linux.ROW_HEIGHT // 2))
        self.wait_for_view(lambda v: self.marked_rows(v) == [pointed], "the moved pointer to mark its row")
        time.sleep(max(0.0, opened_at + linux.DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.screen.xdotool("click", "1")
        self.wait_for_view(
            lambda v: not self.drop_down_rows(v) and self.field_shows(v, shapes[under_pointer]),
            "the click to pick the entry under the pointer",
        )


class KeyboardTest(OnWine, linux.WindowTestCase):
    """The keys of Windows' own combo box, each with the entry it leaves selected or highlighted."""

    def open_with(self, key):
        self.screen.key(key)
        return self.wait_for_view(self.list_is_open, f"{key} to open the list")

    def test_keys_on_the_closed_field(self):
        shapes, _, _ = self.entry_shapes_from_the_list()
        # Each key pressed in turn on the closed field and the entry it selects. The last two of
        # the ten are never on the first page of the list, so the table stays on its entries.
        cases = [("Down", 0), ("Down", 1), ("Up", 0), ("Next", 7), ("Prior", 0), ("7", 7), ("Home", 0), ("3", 3)]
        for key, entry in cases:
            with self.subTest(key=key):
                self.screen.key(key)
                self.wait_for_view(lambda v: self.field_shows(v, shapes[entry]), f"{key} to select entry {entry}")

    def marked_entries(self, view, shapes):
        """Which entries the open list marks: the row's place under the entry at the list's top,
        which is always one of the first page's, whose texts are known."""
        rows = self.drop_down_rows(view)
        if len(rows) != linux.VISIBLE_ROWS or view.text_shape(*rows[0]) not in shapes:
            return None
        top = shapes.index(view.text_shape(*rows[0]))
        return [top + row for row in self.marked_rows(view)]

    def test_keys_in_the_open_list(self):
        shapes, _, _ = self.entry_shapes_from_the_list()
        # F4 and Alt+Down open the list; Escape closes it.
        for opener in ("F4", "alt+Down"):
            with self.subTest(opener=opener):
                self.open_with(opener)
                self.screen.key("Escape")
                self.close_list()
        self.screen.key("Down")
        self.wait_for_view(lambda v: self.field_shows(v, shapes[0]), "Down to select entry 0")
        view = self.open_with("F4")
        self.assertEqual(self.marked_entries(view, shapes), [0], "the open list marks the selected entry")
        # Each key in turn in the open list and the entry it marks: Windows' list pages by one row
        # less than it shows (seven), scrolling as it goes; End scrolls to the last of the ten.
        for key, entry in (("Down", 1), ("Next", 8), ("Home", 0), ("End", 9), ("Prior", 2)):
            with self.subTest(key=key):
                self.screen.key(key)
                self.wait_for_view(lambda v: self.marked_entries(v, shapes) == [entry], f"{key} to mark entry {entry}")
        # Enter picks the marked entry and closes the list.
        self.screen.key("Return")
        view = self.wait_for_view(lambda v: not self.drop_down_rows(v), "Enter to close the list")
        self.assertTrue(self.field_shows(view, shapes[2]), "Enter picked entry 2")

    def test_escape_closes_the_list(self):
        shapes, _, _ = self.entry_shapes_from_the_list()
        self.screen.key("7")
        self.wait_for_view(lambda v: self.field_shows(v, shapes[7]), "7 to select entry 7")
        view = self.open_with("F4")
        self.assertEqual(self.marked_entries(view, shapes), [7], "the open list marks the selected entry")
        self.screen.key("Up")
        self.wait_for_view(lambda v: self.marked_entries(v, shapes) == [6], "Up to mark entry 6")
        self.screen.key("Escape")
        view = self.close_list()
        # Wine's combo box keeps the entry the arrows reached when Escape closes the list; Windows'
        # own goes back to the entry selected before the list opened (7).
        self.assertTrue(self.field_shows(view, shapes[6]), "Escape kept the entry the arrows reached, as Wine does")

    def test_alt_f4_after_the_list_closed_ends_the_program(self):
        self.entry_shapes_from_the_list()
        self.screen.key("alt+F4")
        self.assertEqual(self.program.wait_for_exit(timeout=5), 0, self.program.output())


class StockSystemTest(linux.WindowTestCase):
    """On a Wine system as a user's new one is, with no face mapped: the caption's Chinese
    characters are drawn by whatever face the system falls back to, not as boxes."""

    @classmethod
    def setUpClass(cls):
        if OPTIONS.dpi != 96:
            raise unittest.SkipTest("checked at the design resolution")
        version = subprocess.run([wine.LOADERS["i686"], "--version"], capture_output=True, text=True).stdout
        if not version.startswith("wine-8."):
            # Glyphs are told apart by their spacing as Wine 8's fallback face sets them; Wine 10's
            # sets two of them closer, and the count there is not yet checked against the screen.
            raise unittest.SkipTest(f"the glyph count is measured on Wine 8, not on {version.strip()}")
        cls.screen = new_wine_screen(dpi=wine.STOCK)
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()
        locate_by_the_closed_folder(cls, lambda value: value)

    def test_the_captions_seven_chinese_characters_are_seven_glyphs(self):
        view = self.wait_for_view(self.painted, "the window to be painted")
        # The caption's glyphs, the seven characters first: inked columns, those within less than the
        # font's height of a glyph's first one taken as that glyph's (a radical may stand apart). A
        # face without the characters draws the same box for each, where their glyphs all differ.
        background = view.at(5, 5)
        rows = range(linux.LABEL_TOP, linux.LABEL_TOP + 16)
        inked = [x for x in range(linux.LABEL_LEFT - 2, linux.IMAGE3[0]) if any(view.at(x, y) != background for y in rows)]
        self.assertTrue(inked, "the caption is drawn")
        glyphs = []
        for x in inked:
            if glyphs and x - glyphs[-1][0] < linux.FONT_HEIGHT - 1:
                glyphs[-1].append(x)
            else:
                glyphs.append([x])
        self.assertGreaterEqual(len(glyphs), 7, "the caption's glyphs")
        shapes = {view.crop(glyph[0], linux.LABEL_TOP, glyph[-1] + 1 - glyph[0], 16).data for glyph in glyphs[:7]}
        self.assertEqual(len(shapes), 7, "seven different glyphs, not one box seven times")


class DensityTest(linux.FontDensityTest):
    """At 144 dpi: the window's size and every length follow the design resolution rule, by the
    height of the text Windows gives the form's font; the pictures keep their pixels; no text is
    cut."""

    @classmethod
    def setUpClass(cls):
        if OPTIONS.dpi == 96:
            raise unittest.SkipTest("the design resolution itself is checked above")
        cls.screen = new_wine_screen(width=1600, height=1200)
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()

    def test_every_length_follows_the_font_and_nothing_is_cut(self):
        font, scaled = design_scale(OPTIONS.dpi)
        locate_by_the_closed_folder(self, scaled)
        with self.screen.program(linux.OPTIONS.program) as program:
            program.find_window()
            self.program = program
            self.origin = program.client_geometry()[:2]
            x, y, width, height = program.outer_geometry()
            # The window keeps its place on the screen; its size is a length like any other.
            self.assertEqual((x, y), linux.WINDOW[:2])
            self.assertEqual((width, height), (scaled(linux.WINDOW[2]), scaled(linux.WINDOW[3])))
            self.check_layout(scaled, font)


class WorkAreaTest(linux.WindowTestCase):
    """At 288 dpi on a 1280 x 1024 screen, where the window the design resolution rule gives is
    larger than the screen: it opens whole on the screen, as large as the screen allows, and its
    pictures are drawn three times as large and crisp, as the Linux build draws them at scale 3,
    the list's rows following."""

    DPI = 288
    PIXEL = 3  # screen pixels a picture's pixel takes, each way

    @classmethod
    def setUpClass(cls):
        if OPTIONS.dpi != 144:
            raise unittest.SkipTest("checked beside the layout at 144 dpi")
        cls.screen = new_wine_screen(dpi=cls.DPI, width=1280, height=1024)
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()
        cls.closed_folder = cls.closed_folder.scaled(cls.PIXEL)
        cls.open_folder = cls.open_folder.scaled(cls.PIXEL)
        # The window's first picture tells where its client area is.
        _, scaled = design_scale(cls.DPI)
        WineProgram.landmark = (cls.closed_folder, (scaled(linux.IMAGE1[0]), scaled(linux.IMAGE1[1])))

    def setUp(self):
        pass

    def test_a_window_larger_than_the_screen_opens_whole_on_it_with_its_pictures_at_the_screens_scale(self):
        _, scaled = design_scale(self.DPI)
        self.assertGreater(scaled(linux.WINDOW[2]), 1280, "the rule's window is wider than the screen")
        with self.screen.program(linux.OPTIONS.program) as program:
            program.find_window()
            self.program = program
            x, y, width, height = program.outer_geometry()
            self.assertGreaterEqual(min(x, y), 0)
            self.assertLessEqual(x + width, 1280)
            self.assertLessEqual(y + height, 1024)
            # As large as the screen where the rule's size does not fit.
            self.assertEqual((width, height), (1280, 1024))

            self.origin = program.client_geometry()[:2]
            client_width, client_height = program.client_geometry()[2:]
            view = self.wait_for_view(
                lambda v: v.crop(scaled(linux.IMAGE2[0]), scaled(linux.IMAGE2[1]), 48, 48) == self.open_folder,
                "the open folder three times as large in its box",
            )
            # The reference picture from its box's top-left, each pixel three times as large, as
            # far as the screen shows it and above the caption, whose text reaches into the box
            # at this size.
            left, top = scaled(linux.IMAGE3[0]), scaled(linux.IMAGE3[1])
            shown = (min(self.reference.width * self.PIXEL, client_width - left), scaled(linux.LABEL_TOP) - top)
            self.assertEqual(view.crop(left, top, *shown), self.reference.scaled(self.PIXEL).crop(0, 0, *shown))

            # The open list's rows: a folder three times as large at the top-left of each, one
            # row the folder's height below the other.
            cx, cy, cw, ch = (scaled(value) for value in linux.COMBO)
            self.screen.click(*program.to_screen(cx + cw // 2, cy + ch // 2))
            inner = self.closed_folder.crop(self.PIXEL, self.PIXEL, 48 - 2 * self.PIXEL, 48 - 2 * self.PIXEL)

            def rows(v):
                found = v.find(inner, cx - 8, cy + ch - 8, cx + 16, min(client_height - 48, cy + ch + 9 * 48))
                return sorted(top - self.PIXEL for _, top in found)

            view = self.wait_for_view(lambda v: len(rows(v)) >= 6, "the list to open with its rows")
            tops = rows(view)
            self.assertEqual({b - a for a, b in zip(tops, tops[1:])}, {48}, tops)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="a Windows build of picturelist (.exe)")
    parser.add_argument("--source", required=True, help="the source tree, for the program's pictures")
    parser.add_argument("--template", required=True, help="the folder of the Wine prefix templates (made if absent)")
    parser.add_argument("--dpi", type=int, default=96, choices=wine.DENSITIES)
    args, rest = parser.parse_known_args()
    reason = not_built(args.program) or wine.missing()
    if reason:
        print(f"SKIPPED: {reason}")
        return 0
    linux.OPTIONS.program = os.path.abspath(args.program)
    linux.OPTIONS.source = os.path.abspath(args.source)
    OPTIONS.template = os.path.abspath(args.template)
    OPTIONS.dpi = args.dpi
    started = time.monotonic()
    WineTemplate(OPTIONS.template).ensure()
    print(f"Wine prefix templates ready in {time.monotonic() - started:.1f} s", file=sys.stderr)
    program = unittest.main(argv=[sys.argv[0], *rest], verbosity=2, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
