#!/usr/bin/python3
"""End-to-end tests: the built program on a real X server or on Wayland, driven as a user
drives it.

Every check looks at the screen as a user sees it and compares it with the program's own
pictures or with other parts of the same screenshot, never with a stored screenshot.

    test_program.py --program build/picturelist --source . [--window-manager | --wayland]
"""

import argparse
import contextlib
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

from picturelist_testing.images import Image
from picturelist_testing.processes import DriveError, wait_until
from picturelist_testing.screens import Screen, WaylandScreen
from picturelist_testing.xlib import send_close_request, set_resources

OPTIONS = argparse.Namespace(
    program=None, source=None, window_manager=False, wayland=False, extreme_scales=False, qt_version=(6, 4, 2)
)

# The window definition the program builds its window from; its places are client coordinates.
DEFINITION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Unit2.json")


def load_definition():
    """The form's properties, and each component's by its name."""
    with open(DEFINITION, encoding="utf-8") as file:
        form = json.load(file)
    return form["properties"], {component["name"]: component["properties"] for component in form["components"]}


def bounds(properties):
    return tuple(properties[name] for name in ("Left", "Top", "Width", "Height"))


FORM, COMPONENTS = load_definition()
WINDOW = bounds(FORM)
COMBO = bounds(COMPONENTS["ComboBox1"])
IMAGE1 = bounds(COMPONENTS["Image1"])
IMAGE2 = bounds(COMPONENTS["Image2"])
IMAGE3 = bounds(COMPONENTS["Image3"])
LABEL_LEFT, LABEL_TOP, _, LABEL_HEIGHT = bounds(COMPONENTS["Label1"])
# A negative font height is the characters' own height in pixels, at the design's density.
FONT_HEIGHT = -FORM["Font"]["Height"]
DESIGN_PPI = FORM["PixelsPerInch"]

PICTURE = COMPONENTS["ImageList1"]["Height"]  # the image list's folders are square
ROW_HEIGHT = COMPONENTS["ComboBox1"]["ItemHeight"]
VISIBLE_ROWS = 8
STRIP = range(16, 21)  # the highlight strip between the picture and the text area
TEXT_FROM = 22  # the text starts two columns after the strip
TEXT_SPAN = range(TEXT_FROM, 60)  # wide enough for one digit, narrow enough for the field

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 0, 255)

# Qt ignores a click on a row that comes within the double-click interval (400 ms by default)
# of the press that opened the list.
DOUBLE_CLICK_INTERVAL = 0.5


def only_on_a_bare_x_screen(what):
    """For what is the same on every screen: run once, on a bare X screen, and skipped elsewhere."""
    if OPTIONS.wayland or OPTIONS.window_manager:
        raise unittest.SkipTest("%s: tested on a bare X screen" % what)


class View:
    """A screenshot seen from the window's client area."""

    def __init__(self, image, origin):
        self.image = image
        self.left, self.top = origin

    def at(self, x, y):
        return self.image.pixel(self.left + x, self.top + y)

    def crop(self, x, y, width, height):
        return self.image.crop(self.left + x, self.top + y, width, height)

    def find(self, template, left, top, right, bottom):
        dx, dy = self.left, self.top
        return [(x - dx, y - dy) for x, y in self.image.find(template, left + dx, top + dy, right + dx, bottom + dy)]

    def find_picture(self, picture, left, top, right, bottom):
        """Where a 16 x 16 picture is painted, a dotted focus frame over its edge allowed."""
        inner = picture.crop(1, 1, PICTURE - 2, PICTURE - 2)
        return [
            (x - 1, y - 1)
            for x, y in self.find(inner, left + 1, top + 1, right + 1, bottom + 1)
            if self.shows_picture(picture, x - 1, y - 1)
        ]

    def shows_picture(self, picture, x, y):
        """The picture is at x, y; its edge pixels may be inverted by a dotted focus frame."""
        for dy in range(PICTURE):
            for dx in range(PICTURE):
                want = picture.pixel(dx, dy)
                got = self.at(x + dx, y + dy)
                edge = dx in (0, PICTURE - 1) or dy in (0, PICTURE - 1)
                if got != want and not (edge and got == tuple(255 - c for c in want)):
                    return False
        return True

    def text_colours(self, x, y):
        """The colours in the text columns of the row at x, y, inside any focus frame."""
        return {self.at(x + dx, y + dy) for dy in range(1, ROW_HEIGHT - 1) for dx in TEXT_SPAN}

    def text_shape(self, x, y, row_height=ROW_HEIGHT, span=TEXT_SPAN):
        """Which pixels of the text columns of the row at x, y are painted: the entry's text."""
        return frozenset(
            (dx, dy) for dy in range(1, row_height - 1) for dx in span if self.at(x + dx, y + dy) != WHITE
        )


def new_screen():
    return WaylandScreen() if OPTIONS.wayland else Screen(window_manager=OPTIONS.window_manager)


class WindowTestCase(unittest.TestCase):
    """Each test starts the program afresh on a shared screen; helpers to read the window."""

    screen = None

    @classmethod
    def setUpClass(cls):
        cls.screen = new_screen()
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()

    @classmethod
    def load_pictures(cls):
        pictures = os.path.join(OPTIONS.source, "resources", "pictures")
        cls.reference = Image.load(os.path.join(pictures, "reference.bmp"))
        # The image list hands its pictures out on white: the strip's transparent pixels, in its mask
        # colour, show white.
        folders = Image.load(os.path.join(pictures, "folders.bmp"), "-fill", "white", "-opaque", "#FF00FF")
        cls.closed_folder = folders.crop(0, 0, PICTURE, PICTURE)
        cls.open_folder = folders.crop(PICTURE, 0, PICTURE, PICTURE)

    # Added to the program's environment.
    PROGRAM_ENV = {}

    def setUp(self):
        self.program = self.screen.program(OPTIONS.program, self.PROGRAM_ENV)
        self.addCleanup(self.program.stop)
        self.program.start()
        self.program.find_window()
        if self.screen.has_window_manager:
            # The frame comes after the window; the program fits its size to it after that.
            self.program.wait_for_placement(WINDOW)
        self.origin = self.program.client_geometry()[:2]
        if self.screen.wayland:
            # The compositor draws the pointer into the screen's pixels and puts each new window
            # somewhere else: the pointer is moved off the window, as a user's hand would be.
            x = self.program.outer_geometry()[0]
            output_width, output_height = self.screen.OUTPUT
            self.screen.move_pointer(5 if x > 20 else output_width - 5, output_height - 5)
            # The pointer has left the window; the screen shows it once weston has repainted.
            self.screen.wait_for_stable_screen()

    # Helpers -----------------------------------------------------------------------------

    def view(self, image):
        return View(image, self.origin)

    def wait_for_view(self, probe, what):
        return self.view(self.screen.wait_for_screen(lambda image: probe(self.view(image)), what=what))

    def painted(self, view):
        """The window is painted: the folders are in their boxes."""
        closed = view.crop(IMAGE1[0], IMAGE1[1], PICTURE, PICTURE)
        opened = view.crop(IMAGE2[0], IMAGE2[1], PICTURE, PICTURE)
        return closed == self.closed_folder and opened == self.open_folder

    def drop_down_rows(self, view, combo=COMBO, row_height=ROW_HEIGHT):
        """Top-left corners of the folder rows painted below the field, top to bottom."""
        left, top, width, height = combo
        area = (left - 4, top + height - 4, left + 8, top + height + VISIBLE_ROWS * row_height + 8)
        rows = view.find_picture(self.closed_folder, *area) + view.find_picture(self.open_folder, *area)
        return sorted(rows, key=lambda row: row[1])

    def list_is_open(self, view):
        return len(self.drop_down_rows(view)) == VISIBLE_ROWS

    def field_entry(self, view):
        """Where the field paints its entry (its folder's top-left), or None when it paints none."""
        left, top, width, height = COMBO
        area = (left, top, left + 20, top + height - PICTURE)
        found = view.find_picture(self.open_folder, *area) + view.find_picture(self.closed_folder, *area)
        return found[0] if found else None

    def open_list(self):
        """Opens the list with a click on the field; returns the view of the open list."""
        left, top, width, height = COMBO
        self.screen.wait_for_screen(lambda image: self.painted(self.view(image)), what="the window to be painted")
        self.screen.click(*self.program.to_screen(left + width // 2, top + height // 2))
        opened_at = time.monotonic()
        view = self.wait_for_view(self.list_is_open, "the list to open")
        return view, opened_at

    def entry_shapes(self, view):
        """The text of each visible entry of the open list, by entry: what the field is compared with."""
        return [view.text_shape(x, y) for x, y in self.drop_down_rows(view)]

    def entry_shapes_from_the_list(self):
        """Each visible entry's text, top to bottom, from the list opened with a click and closed
        with Escape; the keyboard is then on the window. Returns the texts with the views of the
        open list and of the window after it closed, when nothing has been picked yet."""
        opened, _ = self.open_list()
        shapes = self.entry_shapes(opened)
        self.screen.key("Escape")
        closed = self.close_list()
        self.assertIsNone(self.field_entry(closed), "Escape picked nothing")
        self.program.focus()
        return shapes, opened, closed

    def field_shows(self, view, shape):
        entry = self.field_entry(view)
        return entry is not None and view.text_shape(*entry) == shape

    def marked_rows(self, view):
        """Which visible rows of the open list show the open folder of the highlighted entry."""
        return [i for i, (x, y) in enumerate(self.drop_down_rows(view)) if view.shows_picture(self.open_folder, x, y)]

    def close_list(self):
        return self.wait_for_view(lambda v: not self.drop_down_rows(v), "the list to close")

    def window_state(self):
        return self.screen.run(["xprop", "-id", str(self.program.window), "_NET_WM_STATE"]).stdout



class ProgramTest(WindowTestCase):
    def test_window_opens_where_its_definition_places_it(self):
        if self.screen.wayland:
            # The compositor chooses where the window goes: a Wayland client cannot place it.
            # The size is the program's own, and includes the title bar Qt draws.
            x, y, width, height = self.program.outer_geometry()
            self.assertEqual((width, height), WINDOW[2:])
            self.assertEqual(self.program.app_id(), "picturelist", "the app id ties the window to its desktop entry")
        elif self.screen.has_window_manager:
            # The outer rectangle is the frame's; the window manager tells its extents.
            self.assertEqual(self.program.outer_geometry(), WINDOW)
            left, right, top, bottom = self.program.frame_extents()
            self.assertGreater(top, 0, "openbox gives the window a title bar")
        else:
            # Without a window manager there is no frame: the client area is the whole window.
            self.assertEqual(self.program.client_geometry(), WINDOW)
            self.assertEqual(self.program.frame_extents(), (0, 0, 0, 0))

    def test_components_are_where_the_definition_puts_them(self):
        view = self.wait_for_view(self.painted, "the window to be painted")
        background = view.at(5, 5)
        # The two folders sit at their boxes' top-left corners; the rest of each box and the
        # pixels just outside it show the window colour.
        for (x, y, width, height), folder in ((IMAGE1, self.closed_folder), (IMAGE2, self.open_folder)):
            with self.subTest(box=(x, y)):
                self.assertEqual(view.crop(x, y, PICTURE, PICTURE), folder)
                self.assertEqual(view.crop(x + PICTURE, y, width - PICTURE, height).colours(), {background})
                self.assertEqual(view.crop(x, y + PICTURE, width, height - PICTURE).colours(), {background})
                self.assertEqual(view.crop(x - 1, y - 1, width + 2, 1).colours(), {background})
                self.assertEqual(view.crop(x - 1, y, 1, height).colours(), {background})
        # The reference picture shows unscaled, cut to its box; the box's last columns are empty.
        x, y, width, height = IMAGE3
        shown = self.reference.width
        self.assertEqual(view.crop(x, y, shown, height), self.reference.crop(0, 0, shown, height))
        self.assertEqual(view.crop(x + shown, y, width - shown, height).colours(), {background})
        self.assertEqual(view.crop(x - 1, y, 1, height).colours(), {background})
        # The field's frame is just inside its rectangle: nothing of it shows outside, and its
        # edges are drawn on each side; its arrow is at the right.
        left, top, width, height = COMBO
        self.assertEqual(view.crop(left - 1, top - 1, width + 2, 1).colours(), {background})
        self.assertEqual(view.crop(left - 1, top + height, width + 2, 1).colours(), {background})
        self.assertEqual(view.crop(left - 1, top, 1, height).colours(), {background})
        self.assertEqual(view.crop(left + width, top, 1, height).colours(), {background})
        middle = top + height // 2
        for x_edge in (left, left + width - 1):
            self.assertNotEqual(view.at(x_edge, middle), background, f"the field's frame at column {x_edge}")
        for y_edge in (top, top + height - 1):
            self.assertNotEqual(view.at(left + width // 2, y_edge), background, f"the field's frame at row {y_edge}")
        arrow = view.crop(left + width - 24, top + 4, 20, height - 8)
        self.assertTrue(any(sum(colour) < 3 * 128 for colour in arrow.colours()), "the field's arrow is drawn")
        # No entry is selected yet: the field shows no folder.
        self.assertIsNone(self.field_entry(view))

    def test_caption_is_drawn_from_its_place(self):
        view = self.wait_for_view(self.painted, "the window to be painted")
        background = view.at(5, 5)
        rows = range(LABEL_TOP, LABEL_TOP + 16)
        ink = {(x, y) for y in rows for x in range(0, IMAGE3[0]) if view.at(x, y) != background}
        self.assertTrue(ink, "the caption is drawn")
        # The first glyph may keep a pixel or two of its own to the left.
        self.assertIn(min(x for x, y in ink), range(LABEL_LEFT, LABEL_LEFT + 3), "the caption starts at its left edge")
        self.assertEqual(view.crop(0, LABEL_TOP - 8, LABEL_LEFT, 32).colours(), {background})
        # Seven Chinese characters come first, each as wide as the font is high. A face without
        # them would draw each as an empty box, whose ink lies only on its outline: full-height
        # columns and the top and bottom rows.
        chinese = {(x, y) for x, y in ink if x < LABEL_LEFT + 7 * FONT_HEIGHT}
        top, bottom = min(y for x, y in chinese), max(y for x, y in chinese)
        full_columns = {x for x, y in chinese if all((x, row) in chinese for row in range(top, bottom + 1))}
        strokes = {(x, y) for x, y in chinese if top < y < bottom and x not in full_columns}
        self.assertGreater(len(strokes), 7 * 10, "the Chinese characters are glyphs, not boxes")

    def test_drop_down_shows_eight_rows_and_marks_the_entry_under_the_pointer(self):
        view, _ = self.open_list()
        rows = self.drop_down_rows(view)
        left, top, width, height = COMBO
        # Right below the field, aligned with it, rows of 16 pixels one under the other.
        first_x, first_y = rows[0]
        self.assertIn(first_y, range(top + height - 1, top + height + 3))
        self.assertIn(first_x, range(left, left + 3))
        self.assertEqual(rows, [(first_x, first_y + i * ROW_HEIGHT) for i in range(VISIBLE_ROWS)])
        # One pop-up of the field's width, its top on or just below the field's bottom edge.
        popups = self.program.popups()
        self.assertEqual(len(popups), 1, popups)
        popup_left, popup_top, popup_width, _ = popups[0]
        field_left, field_bottom = self.program.to_screen(left, top + height)
        self.assertEqual((popup_left, popup_width), (field_left, width))
        self.assertIn(popup_top, range(field_bottom - 1, field_bottom + 2))
        # Ten entries in eight rows: a scroll bar at the list's right edge, over its full height.
        scroll_columns = [
            x
            for x in range(first_x + 40, left + width)
            if all(view.at(x, y) != WHITE for y in range(first_y, first_y + VISIBLE_ROWS * ROW_HEIGHT))
        ]
        self.assertTrue(scroll_columns, "the list has a scroll bar")

        pointed = 3
        row_x, row_y = rows[pointed]
        self.screen.move_pointer(*self.program.to_screen(row_x + 60, row_y + ROW_HEIGHT // 2))
        view = self.wait_for_view(
            lambda v: v.shows_picture(self.open_folder, row_x, row_y), "the entry under the pointer to be marked"
        )
        for index, (x, y) in enumerate(self.drop_down_rows(view)):
            with self.subTest(row=index):
                strip = {view.at(x + dx, y + dy) for dx in STRIP for dy in range(1, ROW_HEIGHT - 1)}
                text = view.text_colours(x, y)
                if index == pointed:
                    self.assertTrue(view.shows_picture(self.open_folder, x, y))
                    self.assertEqual(len(strip), 1, "the highlight strip is one colour")
                    self.assertNotEqual(strip, {WHITE})
                    self.assertIn(BLUE, text)
                    self.assertNotIn(BLACK, text)
                    self.assertTrue(all(view.at(x + TEXT_FROM - 1, y + dy) == WHITE for dy in range(1, ROW_HEIGHT - 1)))
                else:
                    self.assertEqual(view.crop(x, y, PICTURE, PICTURE), self.closed_folder)
                    self.assertEqual(strip, {WHITE})
                    self.assertIn(BLACK, text)
                    self.assertNotIn(BLUE, text)

    def test_click_picks_the_entry_and_the_field_shows_it(self):
        view, opened_at = self.open_list()
        shapes = self.entry_shapes(view)
        self.assertEqual(len(set(shapes)), VISIBLE_ROWS, "every entry has a text of its own")
        row_x, row_y = self.drop_down_rows(view)[3]
        self.screen.move_pointer(*self.program.to_screen(row_x + 60, row_y + ROW_HEIGHT // 2))
        self.wait_for_view(lambda v: v.shows_picture(self.open_folder, row_x, row_y), "the entry to be marked")
        time.sleep(max(0.0, opened_at + DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.screen.xdotool("click", "1")
        view = self.wait_for_view(
            lambda v: not self.drop_down_rows(v) and self.field_shows(v, shapes[3]), 'the field to show "3"'
        )
        # The field keeps the focus after the list closes, so it shows the selected look.
        x, y = self.field_entry(view)
        self.assertTrue(view.shows_picture(self.open_folder, x, y))
        self.assertIn(BLUE, view.text_colours(x, y))
        self.assertNotIn(BLACK, view.text_colours(x, y))

    def test_wheel_over_the_open_list_moves_the_highlight_to_the_pointer(self):
        view, opened_at = self.open_list()
        shapes = self.entry_shapes(view)
        rows = self.drop_down_rows(view)
        pointed = 3
        self.screen.move_pointer(*self.program.to_screen(rows[pointed][0] + 60, rows[pointed][1] + ROW_HEIGHT // 2))
        self.wait_for_view(lambda v: self.marked_rows(v) == [pointed], "the entry under the pointer to be marked")
        self.screen.xdotool("click", "5")  # one turn of the wheel towards the user
        view = self.wait_for_view(
            lambda v: v.text_shape(*self.drop_down_rows(v)[0]) in shapes[1:] and self.marked_rows(v) == [pointed],
            "the rows to scroll with the highlight on the row under the pointer",
        )
        # Which entry is under the pointer now, told by the entry at the top (a compositor may
        # draw the pointer itself over the row's text).
        under_pointer = shapes.index(view.text_shape(*self.drop_down_rows(view)[0])) + pointed
        time.sleep(max(0.0, opened_at + DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.screen.xdotool("click", "1")
        self.wait_for_view(
            lambda v: self.field_shows(v, shapes[under_pointer]), "the click to pick the highlighted entry"
        )

    def test_closing_while_the_list_is_open_ends_the_program(self):
        if self.screen.wayland:
            self.skipTest("an X window's close request; on weston the list takes the click on the close button")
        self.open_list()
        send_close_request(self.screen.display, self.program.window)
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.output())

    # Alt+F4 closes the window in every state of the list: the window manager's key where it binds
    # one, the window's own where nothing does (a bare X server, weston). Pressed once, as a user does.

    def test_alt_f4_with_the_list_closed_ends_the_program(self):
        self.screen.wait_for_screen(lambda image: self.painted(self.view(image)), what="the window to be painted")
        self.program.focus()
        # A compositor hands the keyboard to a new window when it likes: an entry picked with
        # Down shows that the keys reach the window.
        self.screen.key("Down")
        self.wait_for_view(lambda v: self.field_entry(v) is not None, "Down to select an entry")
        self.screen.key("alt+F4")
        self.assertEqual(self.program.wait_for_exit(timeout=5), 0, self.program.output())

    def test_alt_f4_with_the_list_open_ends_the_program(self):
        self.open_list()
        self.screen.key("alt+F4")
        self.assertEqual(self.program.wait_for_exit(timeout=5), 0, self.program.output())

    def test_maximised_and_full_screen_hold_and_restoring_brings_back_the_size(self):
        if self.screen.wayland or not self.screen.has_window_manager:
            self.skipTest("maximised by an X window manager through wmctrl")
        whole_screen = (0, 0, *self.screen.size)
        for state, name in (("maximized_vert,maximized_horz", "_NET_WM_STATE_MAXIMIZED_HORZ"), ("fullscreen", "_NET_WM_STATE_FULLSCREEN")):
            with self.subTest(state=state):
                self.screen.run(["wmctrl", "-i", "-r", str(self.program.window), "-b", "add," + state])
                wait_until(lambda: self.program.outer_geometry() == whole_screen, what=f"the window to take the screen ({state})")
                self.screen.wait_for_stable_screen()
                self.assertEqual(self.program.outer_geometry(), whole_screen, "the window kept the size it was given")
                self.assertIn(name, self.window_state(), "the window manager kept the state")
                self.screen.run(["wmctrl", "-i", "-r", str(self.program.window), "-b", "remove," + state])
                self.assertEqual(self.program.wait_for_placement(WINDOW), WINDOW, "restored to its size and place")

    def test_closing_the_window_ends_the_program_and_leaves_no_files(self):
        self.screen.wait_for_screen(lambda image: self.painted(self.view(image)), what="the window to be painted")
        started = time.monotonic()
        self.program.request_close()
        status = self.program.wait_for_exit()
        print(f"\n  exit {status} {time.monotonic() - started:.2f} s after the close request", file=sys.stderr)
        self.assertEqual(status, 0, self.program.output())
        self.assertEqual(self.program.output(), "", "nothing on stderr")
        self.assertEqual(self.program.files_written(), [])


class KeyboardTest(WindowTestCase):
    """The keys of the closed field and of the open list, each with the entry it leaves selected
    or highlighted. Which entry a key reaches is the program's alone, the same on every screen:
    these tables run once, on a bare X screen. That the keyboard comes back to the window when the
    list closes is the platform's, and GnomeSettingsTest checks it on Wayland too."""

    @classmethod
    def setUpClass(cls):
        only_on_a_bare_x_screen("the entry each key reaches is the same on every screen")
        super().setUpClass()

    def test_keyboard_moves_searches_opens_and_cancels(self):
        shapes, _, before = self.entry_shapes_from_the_list()
        self.screen.key("Down")
        after = self.wait_for_view(lambda v: self.field_entry(v) is not None, "Down to select an entry")
        left, top, width, height = COMBO
        self.assertNotEqual(after.crop(left, top, width, height), before.crop(left, top, width, height))
        self.assertEqual(after.text_shape(*self.field_entry(after)), shapes[0])
        self.screen.key("Down")
        self.wait_for_view(lambda v: self.field_shows(v, shapes[1]), "Down to move to the next entry")

        self.screen.type("7")
        self.wait_for_view(lambda v: self.field_shows(v, shapes[7]), 'typing "7" to select entry 7')

        self.screen.key("F4")
        view = self.wait_for_view(self.list_is_open, "F4 to open the list")
        rows = self.drop_down_rows(view)
        self.assertEqual([view.text_shape(x, y) for x, y in rows], shapes, "the list opens at its top")
        marked = [i for i, (x, y) in enumerate(rows) if view.shows_picture(self.open_folder, x, y)]
        self.assertEqual(marked, [7], "the open list marks the selected entry")
        # Moving in the open list and then cancelling leaves the selection as it was.
        self.screen.key("Up")
        self.wait_for_view(lambda v: v.shows_picture(self.open_folder, *rows[6]), "Up to mark entry 6")
        self.screen.key("Escape")
        view = self.wait_for_view(lambda v: not self.drop_down_rows(v), "Escape to close the list")
        self.assertTrue(self.field_shows(view, shapes[7]), "Escape kept entry 7")

    def test_open_list_with_nothing_selected_starts_before_the_first_entry(self):
        shapes, opened, _ = self.entry_shapes_from_the_list()
        # Nothing is highlighted, and no row carries a focus frame either.
        self.assertEqual(self.marked_rows(opened), [])
        self.assertEqual(opened.crop(*self.drop_down_rows(opened)[0], PICTURE, PICTURE), self.closed_folder)
        # Each key pressed in the list just opened: the visible row it highlights and whether the
        # list has scrolled; None for a key that closes the list without picking anything.
        cases = [
            ("Down", 0, False),
            ("Home", 0, False),
            ("Up", 0, False),
            ("Prior", 0, False),
            ("Next", VISIBLE_ROWS - 1, False),
            ("End", VISIBLE_ROWS - 1, True),
            ("Return", None, None),
            ("Escape", None, None),
        ]
        for key, marked, scrolled in cases:
            with self.subTest(key=key):
                self.screen.key("F4")
                self.wait_for_view(self.list_is_open, "F4 to open the list")
                self.screen.key(key)
                if marked is None:
                    view = self.close_list()
                    self.assertIsNone(self.field_entry(view), f"{key} picked nothing")
                    continue
                view = self.wait_for_view(lambda v: self.marked_rows(v) == [marked], f"{key} to mark row {marked}")
                first = view.text_shape(*self.drop_down_rows(view)[0])
                self.assertEqual(first != shapes[0], scrolled)
                self.screen.key("Escape")
                view = self.close_list()
                self.assertIsNone(self.field_entry(view), "Escape kept the field empty")

    def test_every_paging_key_moves_the_field_by_a_page(self):
        shapes, _, _ = self.entry_shapes_from_the_list()
        # From nothing, Page Down goes to the last entry of the first page, as in the open list;
        # the keypad's keys (Num Lock off) move as far as the main ones.
        for key, entry in (("Next", 7), ("Prior", 0), ("KP_Next", 7), ("KP_Prior", 0)):
            with self.subTest(key=key):
                self.screen.key(key)
                self.wait_for_view(lambda v: self.field_shows(v, shapes[entry]), f"{key} to select entry {entry}")


class DisplayLossTest(WindowTestCase):
    """The display goes away under the running program: each test takes a screen of its own.

    Qt ends a program whose display connection breaks with its message and status 1 (Qt 6.8's
    Wayland platform with status 255: it calls _exit(-1), past anything a program could do);
    nothing of ours may turn that into a crash."""

    @classmethod
    def setUpClass(cls):
        cls.load_pictures()

    def setUp(self):
        self.screen = new_screen()
        self.addCleanup(self.screen.stop)
        self.screen.start()
        super().setUp()

    def assert_ends_as_qt_does(self):
        status = self.program.wait_for_exit(timeout=10)
        output = self.program.output()
        expected = 255 if OPTIONS.wayland and OPTIONS.qt_version >= (6, 8) else 1
        self.assertEqual(status, expected, f"status {status} (a negative status is the signal that ended it):\n{output}")
        self.assertIn("connection broke", output)

    def test_display_server_killed_with_the_list_closed(self):
        self.screen.wait_for_screen(lambda image: self.painted(self.view(image)), what="the window to be painted")
        self.screen.kill_server()
        self.assert_ends_as_qt_does()

    def test_display_server_killed_with_the_list_open(self):
        self.open_list()
        self.screen.kill_server()
        self.assert_ends_as_qt_does()

    def test_window_killed_by_its_connection(self):
        if self.screen.wayland:
            self.skipTest("an X window system closes a client's connection (xkill)")
        self.screen.wait_for_screen(lambda image: self.painted(self.view(image)), what="the window to be painted")
        self.screen.xdotool("windowkill", self.program.window)
        self.assert_ends_as_qt_does()


class GnomeSettingsTest(WindowTestCase):
    """Under GNOME's settings Enter on the closed field opens the list, as GNOME's own lists do;
    the Enter that picks in the open list still closes it for good.

    On Wayland the press of that Enter itself reaches the closed field once the list has closed,
    and the keys after it come to the window only as the compositor hands the keyboard back: the
    test runs there and on a bare X screen. A window manager has no part in keys inside the window."""

    PROGRAM_ENV = {"XDG_CURRENT_DESKTOP": "GNOME"}

    @classmethod
    def setUpClass(cls):
        if OPTIONS.window_manager:
            raise unittest.SkipTest("keys inside the window go the same under a window manager: tested on bare X")
        super().setUpClass()

    def test_enter_picks_and_the_list_stays_closed(self):
        shapes, _, _ = self.entry_shapes_from_the_list()
        self.screen.key("F4")
        self.wait_for_view(self.list_is_open, "F4 to open the list")
        self.screen.key("Down")
        self.wait_for_view(lambda v: self.marked_rows(v) == [0], "Down to mark the first entry")
        self.screen.key("Return")
        self.wait_for_view(lambda v: not self.drop_down_rows(v) and self.field_shows(v, shapes[0]), 'Enter to pick "0"')
        view = self.view(self.screen.wait_for_stable_screen())
        self.assertEqual(self.drop_down_rows(view), [], "the list opened again after the Enter that closed it")
        self.assertEqual(self.program.popups(), [])
        # The desktop's convention holds on the closed field.
        self.screen.key("Return")
        self.wait_for_view(self.list_is_open, "Enter on the closed field to open the list")


class CommandLineTest(WindowTestCase):
    """The command line a Qt program has: Qt's own options, --help and --version, and a clear
    error for anything else. Once, on a bare X screen."""

    @classmethod
    def setUpClass(cls):
        only_on_a_bare_x_screen("the command line is the same everywhere")
        super().setUpClass()

    def setUp(self):
        pass

    def run_program(self, args, display):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "HOME": "/nonexistent"}
        if display:
            env.update(self.screen.program_env())
        with tempfile.TemporaryDirectory(prefix="e2e-runtime-") as runtime:
            env["XDG_RUNTIME_DIR"] = runtime
            return subprocess.run([OPTIONS.program, *args], env=env, capture_output=True, text=True, timeout=30)

    def test_options_are_answered_and_unknown_ones_refused(self):
        # Arguments, whether a display is there, status, what standard output and standard error
        # say. The command line is read before Qt starts: the answer is the same with a display
        # and without one. Single-dash words are options, as Qt reads its own.
        long_option = "-" + "x" * 100_000
        cases = [
            (["--help"], 0, "--version", ""),
            (["-h"], 0, "--help-all", ""),
            (["-help"], 0, "Usage: picturelist [options]", ""),
            (["--help-all"], 0, "--platform <name>", ""),
            (["--version"], 0, "picturelist 1.0.0\n", ""),
            (["-version"], 0, "MIT licence", ""),
            (["--frobnicate"], 2, "", "Unknown option 'frobnicate'"),
            (["-style"], 2, "", "Missing value after '-style'"),
            (["-style", "Fusion", "leftover"], 2, "", "Unexpected argument 'leftover'"),
            # "--" ends the options: what follows is an argument, which the program takes none of.
            (["--", "-reverse"], 2, "", "Unexpected argument '-reverse'"),
            ([long_option], 2, "", "Unknown option 'xxxx"),
        ]
        for args, status, out, err in cases:
            for display in (False, True):
                with self.subTest(args=[arg[:20] for arg in args], display=display):
                    done = self.run_program(args, display)
                    self.assertEqual(done.returncode, status, done.stderr[:300])
                    self.assertIn(out, done.stdout)
                    self.assertIn(err, done.stderr)
                    if status != 0:
                        self.assertEqual(len(done.stderr.strip().splitlines()), 1, "one line of error")
                        self.assertLess(len(done.stderr), 200, "the argument is cut short")
        # What is written and cannot be is an error, as for any command-line program.
        for args in (["--version"], ["--help"]):
            with self.subTest(args=args, stdout="/dev/full"), open("/dev/full", "w") as full:
                done = subprocess.run([OPTIONS.program, *args], stdout=full, stderr=subprocess.PIPE, timeout=30)
                self.assertEqual(done.returncode, 1)

    def test_the_manual_page_and_help_agree(self):
        # What the program does, the options it takes, and its licence, in both.
        with open(os.path.join(OPTIONS.source, "resources", "picturelist.1"), encoding="utf-8") as page:
            sections = {}
            name = None
            for line in page.read().splitlines():
                if line.startswith(".SH "):
                    name = line[4:].strip()
                    sections[name] = []
                elif name:
                    sections[name].append(line.replace("\\-", "-"))

        def text(section):
            return " ".join(" ".join(line for line in sections[section] if not line.startswith(".")).split())

        help_text = self.run_program(["--help"], False).stdout
        described = " ".join(help_text.split("\n\nOptions:")[0].splitlines()[1:])
        for sentence in (part.strip() for part in described.split(". ") if part.strip()):
            self.assertIn(sentence.rstrip(".").lower(), text("DESCRIPTION").lower())
        # The options: --help's are the ones the page lists, each with its short form.
        shown = set()
        for line in help_text.split("Options:")[1].splitlines():
            if line.startswith("  "):
                shown |= set(re.findall(r"--?[a-z][a-z-]*", line.strip().split("  ")[0]))
        listed = set()
        lines = sections["OPTIONS"]
        for i, line in enumerate(lines):
            if line == ".TP":
                listed |= set(re.findall(r"--?[a-z][a-z-]*", lines[i + 1]))
        self.assertEqual(listed, shown)
        # Qt's options the page names are among those --help-all gives.
        every = self.run_program(["--help-all"], False).stdout
        for option in re.findall(r"^\.BI? -([a-z]+)", "\n".join(lines), re.M):
            if option not in ("help", "v", "h"):
                self.assertIn("--" + option + " ", every)
        licence = "MIT licence"
        self.assertIn(licence, self.run_program(["--version"], False).stdout)
        self.assertIn(licence, text("COPYRIGHT"))

    def test_messages_name_the_program_in_a_line_whatever_it_was_started_as(self):
        # The name a program is started by is its caller's to choose: empty, with a line break,
        # very long. Messages give it where it reads as a name, and the program's own otherwise.
        for name, shown in [("", "picturelist"), ("pic\nturelist", "picturelist"), ("x" * 5000, "picturelist"),
                            ("/usr/bin/viewer", "viewer")]:
            with self.subTest(name=name[:20]):
                # Through the shell's exec -a, since Python 3.13 refuses to start a program under an
                # empty name itself.
                done = subprocess.run(
                    ["/bin/bash", "-c", 'exec -a "$0" "$1" --frobnicate', name, OPTIONS.program],
                    capture_output=True, text=True, timeout=30, env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"},
                )
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr, f"{shown}: Unknown option 'frobnicate'. Try '{shown} --help'.\n")

    def test_a_window_that_cannot_be_shown_is_said_in_a_last_line(self):
        # No display at all, one that is not there, a platform Qt does not have or one that finds
        # nothing to show on: Qt says why in its own words, and where it would then abort (a core
        # dump, status 134) the program ends with status 1 and a last line naming what was tried,
        # the option or the variable. The advice to set DISPLAY only where nothing was named.
        running = self.screen.program_env()["DISPLAY"]
        # A display no server serves on this machine.
        gone = next(f":{n}" for n in range(900, 1000) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        cases = [
            ({}, [], "did not start, and neither DISPLAY nor WAYLAND_DISPLAY is set", True),
            ({"DISPLAY": gone}, [], f"did not start with DISPLAY='{gone}'.", False),
            ({"QT_QPA_PLATFORM": "bogus"}, [], "did not start with QT_QPA_PLATFORM='bogus'.", False),
            ({"DISPLAY": running}, ["-display", gone], f"did not start with -display '{gone}'.", False),
            ({"DISPLAY": running}, ["-platform", "bogus"], "did not start with -platform 'bogus'.", False),
            ({"DISPLAY": running}, ["-platform", "linuxfb"], "found no screen with -platform 'linuxfb'.", False),
            ({"DISPLAY": running}, ["-platform", "eglfs"], "did not start with -platform 'eglfs'.", False),
        ]
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "HOME": "/nonexistent"}
        for env, args, said, advice in cases:
            with self.subTest(env=env, args=args), tempfile.TemporaryDirectory(prefix="e2e-runtime-") as runtime:
                done = subprocess.run(
                    [OPTIONS.program, *args], env={**base, "XDG_RUNTIME_DIR": runtime, **env},
                    capture_output=True, text=True, timeout=30,
                )
                self.assertEqual(done.returncode, 1, done.stderr)
                lines = done.stderr.strip().splitlines()
                ours = [line for line in lines if line.startswith("picturelist:")]
                self.assertEqual(ours, lines[-1:], done.stderr)
                self.assertIn("picturelist: cannot show the window: Qt's platform " + said, lines[-1])
                self.assertEqual("Set DISPLAY" in lines[-1], advice, lines[-1])

    def test_qt_options_reach_qt(self):
        # -platform: with no display, only the platform asked for lets the program run.
        process = subprocess.Popen(
            [OPTIONS.program, "-platform", "offscreen"],
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"},
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        try:

            def offscreen():
                if process.poll() is not None:
                    raise AssertionError(f"the program ended with status {process.returncode}")
                with open(f"/proc/{process.pid}/maps") as maps:
                    return "libqoffscreen.so" in maps.read()

            wait_until(offscreen, what="the offscreen platform to be loaded")
        finally:
            process.terminate()
            process.wait(10)

        # -reverse: right to left, the field's arrow moves to its left end; the window and its
        # components stay where the definition puts them.
        self.program = self.screen.program(OPTIONS.program)
        self.program.path_args = ["-reverse"]
        self.addCleanup(self.program.stop)
        self.program.start()
        self.program.find_window()
        self.assertEqual(self.program.client_geometry(), WINDOW)
        self.origin = self.program.client_geometry()[:2]
        view = self.wait_for_view(self.painted, "the window to be painted")
        left, top, width, height = COMBO
        arrow_at_left = view.crop(left + 4, top + 4, 16, height - 8)
        arrow_at_right = view.crop(left + width - 20, top + 4, 16, height - 8)
        dark = lambda image: any(sum(color) < 3 * 128 for color in image.colours())
        self.assertTrue(dark(arrow_at_left), "the arrow at the field's left end")
        self.assertFalse(dark(arrow_at_right), "nothing dark where the arrow was")


def running(pid):
    """Whether pid is a live process: one that has ended but is not reaped yet is not."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except FileNotFoundError:
        return False


class DriverDeathTest(unittest.TestCase):
    """The servers and the program the tests start must not outlive the tests, even when the
    test run is killed and cannot clean up: a leftover Xvfb or program would hold on to the
    machine. Once, on a bare X screen."""

    DRIVER = """
import sys, time
from picturelist_testing.screens import Screen
screen = Screen()
screen.start()
program = screen.program(sys.argv[1])
program.start()
program.find_window()
print(screen._xvfb.pid, program.process.pid, flush=True)
time.sleep(600)
"""

    @classmethod
    def setUpClass(cls):
        only_on_a_bare_x_screen("processes are started alike for every screen")

    def test_a_killed_test_run_leaves_no_server_and_no_program(self):
        driver = subprocess.Popen(
            [sys.executable, "-B", "-c", self.DRIVER, OPTIONS.program], stdout=subprocess.PIPE, text=True
        )
        try:
            pids = [int(pid) for pid in driver.stdout.readline().split()]
        finally:
            driver.kill()
            driver.wait()
            driver.stdout.close()
        for pid in pids:
            self.addCleanup(lambda pid=pid: running(pid) and os.kill(pid, signal.SIGKILL))
        self.assertEqual(len(pids), 2, "the driver started its screen and the program")
        try:
            wait_until(lambda: not any(map(running, pids)), timeout=10, what="the server and the program to end")
        except DriveError:
            self.fail(f"still running after the driver was killed: {[pid for pid in pids if running(pid)]}")


class SmallScreenTest(WindowTestCase):
    """The window on screens of several sizes: at its place wherever it fits, moved just enough
    for its whole frame to be on the screen where it does not."""

    @classmethod
    def setUpClass(cls):
        if OPTIONS.wayland:
            raise unittest.SkipTest("the compositor places a Wayland window")
        cls.load_pictures()

    def setUp(self):
        pass

    def test_the_whole_frame_is_on_the_screen(self):
        x, y, width, height = WINDOW
        # Screen size, where the frame's outer rectangle goes.
        cases = [
            ((800, 600), WINDOW),
            ((640, 480), (640 - width, 480 - height, width, height)),
        ]
        for size, expected in cases:
            with self.subTest(screen=size):
                with Screen(*size, window_manager=OPTIONS.window_manager) as screen:
                    with screen.program(OPTIONS.program) as program:
                        program.find_window()
                        placed = program.wait_for_placement(expected)
                        self.assertEqual(placed, expected)
                        if screen.has_window_manager:
                            self.assertGreater(program.frame_extents()[2], 0, "the title bar is counted in")


class ScaledScreenTest(WindowTestCase):
    """At two device pixels to the pixel (QT_SCALE_FACTOR=2) every picture is drawn as blocks of
    2 x 2 in its own colours, wherever it is painted: its image box, the open list's rows and the
    closed field."""

    SCALE = 2

    @classmethod
    def setUpClass(cls):
        if OPTIONS.wayland:
            raise unittest.SkipTest("weston's output is too small for the window at twice its size")
        cls.screen = Screen(2048, 1536, window_manager=OPTIONS.window_manager)
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()
        # The inside of each folder: the dotted focus frame may invert its outermost pixels.
        cls.closed_blocks = cls.closed_folder.crop(1, 1, PICTURE - 2, PICTURE - 2).scaled(cls.SCALE)
        cls.open_blocks = cls.open_folder.crop(1, 1, PICTURE - 2, PICTURE - 2).scaled(cls.SCALE)

    def setUp(self):
        self.program = self.screen.program(OPTIONS.program, {"QT_SCALE_FACTOR": str(self.SCALE)})
        self.addCleanup(self.program.stop)
        self.program.start()
        self.program.find_window()
        self.origin = self.program.client_geometry()[:2]

    def blocks_at(self, view, blocks, left, top, right, bottom):
        """Window points (unscaled) where the folder's inside is painted as blocks, in the area given."""
        s = self.SCALE
        found = view.find(blocks, left * s, top * s, right * s, bottom * s)
        return sorted((x // s - 1, y // s - 1) for x, y in found)

    def test_every_picture_is_drawn_in_blocks_of_its_own_pixels(self):
        s = self.SCALE
        view = self.wait_for_view(
            lambda v: self.blocks_at(v, self.closed_blocks, *IMAGE1[:2], IMAGE1[0] + 2, IMAGE1[1] + 2)
            and self.blocks_at(v, self.open_blocks, *IMAGE2[:2], IMAGE2[0] + 2, IMAGE2[1] + 2),
            "the image boxes to show their folders in blocks",
        )
        left, top, width, height = COMBO
        self.screen.click(*self.program.to_screen((left + width // 2) * s, (top + height // 2) * s))
        opened_at = time.monotonic()
        rows_area = (left - 2, top + height - 2, left + 4, top + height + VISIBLE_ROWS * ROW_HEIGHT)
        view = self.wait_for_view(
            lambda v: len(self.blocks_at(v, self.closed_blocks, *rows_area)) == VISIBLE_ROWS, "eight rows in blocks"
        )
        rows = self.blocks_at(view, self.closed_blocks, *rows_area)
        self.assertEqual([y - rows[0][1] for x, y in rows], [i * ROW_HEIGHT for i in range(VISIBLE_ROWS)])

        x, y = rows[3]
        self.screen.move_pointer(*self.program.to_screen((x + 40) * s, (y + ROW_HEIGHT // 2) * s))
        self.wait_for_view(
            lambda v: self.blocks_at(v, self.open_blocks, x, y, x + 2, y + 2), "the pointed row's open folder in blocks"
        )
        time.sleep(max(0.0, opened_at + DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.screen.xdotool("click", "1")
        self.wait_for_view(
            lambda v: self.blocks_at(v, self.open_blocks, left, top, left + 8, top + height - PICTURE + 1),
            "the field to show the picked entry's open folder in blocks",
        )
class LiveSchemeChangeTest(WindowTestCase):
    """The desktop's colour scheme changed with its own tools while the program runs.

    KDE (on X11): kdeglobals rewritten, then announced on the session bus as Plasma's settings
    portal announces it; Qt rereads the file and the window repaints in the new scheme at once.
    GNOME (on Wayland, where GTK reads its settings itself): gsettings changes the interface
    settings through dconf; Qt 6.4's GTK theme reads its palette only at start, so the running
    window keeps its scheme and the next start takes the new one; Qt 6.8's repaints it at once.
    Both on a session bus of the test's own. The user's guide (docs/user-guide.md) says the same."""

    LIGHT = {"Window": (239, 240, 241), "View": (252, 252, 252), "Button": (239, 240, 241)}
    DARK = {"Window": (49, 54, 59), "View": (35, 38, 41), "Button": (49, 54, 59)}
    LIGHT_TEXT = (35, 38, 41)
    DARK_TEXT = (239, 240, 241)

    @classmethod
    def setUpClass(cls):
        if OPTIONS.window_manager:
            raise unittest.SkipTest("KDE's case runs on bare X11, GNOME's on Wayland")
        super().setUpClass()

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="e2e-scheme-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.desktop_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_RUNTIME_DIR": self.home,
        }
        os.makedirs(self.desktop_env["XDG_CONFIG_HOME"])
        # The session bus starts dconf with these folders, as a desktop session does.
        bus = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
            env=self.desktop_env, capture_output=True, text=True, check=True, timeout=20,
        ).stdout.split()
        self.addCleanup(os.kill, int(bus[1]), signal.SIGTERM)
        self.desktop_env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]

    def desktop(self, *args):
        return subprocess.run(args, env=self.desktop_env, capture_output=True, text=True, check=True, timeout=20).stdout

    def start(self, desktop_name, **env):
        program_env = {**self.desktop_env, "XDG_CURRENT_DESKTOP": desktop_name, **env}
        del program_env["PATH"]
        program = self.screen.program(OPTIONS.program, program_env)
        self.addCleanup(program.stop)
        program.start()
        program.find_window()
        self.program = program
        self.origin = program.client_geometry()[:2]

    def window_colour(self, wanted=None):
        """The window colour once the window is painted (and shows the colour wanted, if given)."""
        view = self.wait_for_view(
            lambda v: self.painted(v) and (wanted is None or v.at(5, 5) == wanted),
            f"the window colour {wanted}" if wanted else "the window to be painted",
        )
        return view.at(5, 5)

    @staticmethod
    def contrast(first, second):
        def luminance(colour):
            linear = [c / 255 / 12.92 if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in colour]
            return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

        lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
        return (lighter + 0.05) / (darker + 0.05)

    def assert_entries_legible(self):
        """Every row of the open list shows its text in a colour that reads on the row's ground."""
        view, _ = self.open_list()
        for x, y in self.drop_down_rows(view):
            colours = [view.at(x + dx, y + dy) for dy in range(1, ROW_HEIGHT - 1) for dx in TEXT_SPAN]
            ground = max(set(colours), key=colours.count)
            best = max(self.contrast(colour, ground) for colour in colours)
            self.assertGreaterEqual(best, 4.5, f"the entry at {y} reads on its row")
        self.screen.key("Escape")
        self.close_list()

    def write_kdeglobals(self, backgrounds, text):
        lines = []
        for group, colour in backgrounds.items():
            lines += [f"[Colors:{group}]", "BackgroundNormal=%d,%d,%d" % colour, "ForegroundNormal=%d,%d,%d" % text, ""]
        # As KDE's settings save it: a new file renamed over the old one.
        path = os.path.join(self.desktop_env["XDG_CONFIG_HOME"], "kdeglobals")
        with open(path + ".new", "w", encoding="utf-8") as stream:
            stream.write("\n".join(lines))
        os.replace(path + ".new", path)

    def test_scheme_changed_while_the_program_runs(self):
        if self.screen.wayland:
            self.check_gnome()
        else:
            self.check_kde()

    def check_kde(self):
        self.write_kdeglobals(self.LIGHT, self.LIGHT_TEXT)
        self.start("KDE", KDE_SESSION_VERSION="5")
        self.assertEqual(self.window_colour(), self.LIGHT["Window"])
        self.write_kdeglobals(self.DARK, self.DARK_TEXT)
        self.desktop(
            "dbus-send", "--session", "--type=signal", "/org/freedesktop/portal/desktop",
            "org.freedesktop.portal.Settings.SettingChanged",
            "string:org.kde.kdeglobals.General", "string:ColorScheme", "variant:string:BreezeDark",
        )
        self.window_colour(self.DARK["Window"])
        self.assert_entries_legible()

    def check_gnome(self):
        def interface(*args):
            return self.desktop("gsettings", args[0], "org.gnome.desktop.interface", *args[1:]).strip()

        interface("set", "gtk-theme", "Adwaita")
        self.start("GNOME")
        started = self.window_colour()
        interface("set", "gtk-theme", "Adwaita-dark")
        interface("set", "color-scheme", "prefer-dark")
        wait_until(lambda: interface("get", "gtk-theme") == "'Adwaita-dark'", what="dconf to store the change")
        if OPTIONS.qt_version >= (6, 8):
            # Qt 6.8's GTK theme follows the change: the running window turns dark.
            wait_until(lambda: sum(self.window_colour()) < sum(started) // 2, what="the window to turn dark")
        else:
            time.sleep(1)  # GTK in the program hears of the change at once; time for Qt to act on it
            self.assertEqual(self.window_colour(), started, "the running window keeps its scheme")
        self.assert_entries_legible()
        self.program.stop()
        self.start("GNOME")
        restarted = self.window_colour()
        self.assertLess(sum(restarted), sum(started) // 2, "a new start takes the dark scheme")
        self.assert_entries_legible()


class FontDensityTest(WindowTestCase):
    """Qt's own scaling off and text at another density, set as users set it: Qt's variable or
    the Xft.dpi resource of the X screen.

    Every length of the window follows one factor, the form's font height over its design height,
    never below 1; the pictures keep their own pixels. No text is cut, and nothing lies under another
    component. The window manager changes nothing inside the window: bare X only."""

    # Density, and whether it is set through Xft.dpi rather than QT_FONT_DPI.
    DENSITIES = [(72, False), (84, True), (120, False), (144, True)]

    @classmethod
    def setUpClass(cls):
        only_on_a_bare_x_screen("the layout inside the window is the same on every screen")
        cls.screen = Screen(1600, 1200)
        cls.addClassCleanup(cls.screen.stop)
        cls.screen.start()
        cls.load_pictures()

    def setUp(self):
        pass

    @contextlib.contextmanager
    def program_at(self, density, through_resources):
        env = {"QT_ENABLE_HIGHDPI_SCALING": "0"}
        if through_resources:
            set_resources(self.screen.display, "Xft.dpi:\t%d\n" % density)
        else:
            env["QT_FONT_DPI"] = str(density)
        try:
            with self.screen.program(OPTIONS.program, env) as program:
                program.find_window()
                self.program = program
                self.origin = program.client_geometry()[:2]
                yield
        finally:
            set_resources(self.screen.display, None)

    @staticmethod
    def mul_div(value, numerator, denominator):
        # Rounded half away from zero, as the program scales.
        return (2 * value * numerator + denominator) // (2 * denominator)

    def test_every_length_follows_the_font_and_nothing_is_cut(self):
        for density, through_resources in self.DENSITIES:
            with self.subTest(density=density, xft_dpi=through_resources), self.program_at(density, through_resources):
                # The form's font height holds at the design's density; lengths follow the font,
                # never shrinking.
                font = self.mul_div(FONT_HEIGHT, density, DESIGN_PPI)
                factor = (font, FONT_HEIGHT) if font > FONT_HEIGHT else (1, 1)

                def scaled(value):
                    return self.mul_div(value, *factor)

                self.assertEqual(self.program.client_geometry()[2:], (scaled(WINDOW[2]), scaled(WINDOW[3])))
                self.check_layout(scaled, font)

    def check_layout(self, scaled, font):
        def box(rect):
            return tuple(scaled(v) for v in rect)

        def shows_folders(v):
            return all(v.crop(*box(r)[:2], PICTURE, PICTURE) == f for r, f in folder_boxes)

        folder_boxes = ((IMAGE1, self.closed_folder), (IMAGE2, self.open_folder))
        view = self.wait_for_view(shows_folders, "the folders in their boxes")
        background = view.at(5, 5)
        # The folders keep their pixels; the rest of their boxes shows the window colour.
        for rect, folder in folder_boxes:
            x, y, width, height = box(rect)
            self.assertEqual(view.crop(x + PICTURE, y, width - PICTURE, height).colours(), {background})
            self.assertEqual(view.crop(x, y + PICTURE, width, height - PICTURE).colours(), {background})
        # The reference picture, unscaled: at least as much of it as the design shows.
        x, y, width, height = box(IMAGE3)
        shown = (min(self.reference.width, width), min(self.reference.height, height))
        self.assertEqual(shown[0], self.reference.width)
        self.assertGreaterEqual(shown[1], IMAGE3[3])
        self.assertEqual(view.crop(x, y, *shown), self.reference.crop(0, 0, *shown))
        self.assertLessEqual(view.crop(x + shown[0], y, width - shown[0], height).colours(), {background})
        self.assertLessEqual(view.crop(x, y + shown[1], width, height - shown[1]).colours(), {background})
        self.check_caption(view, scaled, background, font)

        # The open list: eight rows of the scaled row height, each text whole inside its row.
        left, top, width, height = box(COMBO)
        row_height = scaled(ROW_HEIGHT)
        self.screen.click(*self.program.to_screen(left + width // 2, top + height // 2))
        opened_at = time.monotonic()

        def rows(v):
            return self.drop_down_rows(v, box(COMBO), row_height)

        view = self.wait_for_view(lambda v: len(rows(v)) == VISIBLE_ROWS, "the list to open")
        found = rows(view)
        self.assertEqual([y - found[0][1] for x, y in found], [i * row_height for i in range(VISIBLE_ROWS)])
        text_columns = range(TEXT_FROM, TEXT_FROM + scaled(40))
        for x, y in found:
            # A row without the focus frame: its last line would show any text cut off below.
            if view.shows_picture(self.closed_folder, x, y) and view.at(x, y) == self.closed_folder.pixel(0, 0):
                ink = {dy for dy in range(row_height) for dx in text_columns if view.at(x + dx, y + dy) != WHITE}
                self.assertTrue(ink, f"row at {y} shows its text")
                self.assertNotIn(row_height - 1, ink, f"the text of the row at {y} is cut off")

        # The field after a pick: its row inside the control's frame, its text the row's.
        x, y = found[3]
        picked = view.text_shape(x, y, row_height, text_columns)
        time.sleep(max(0.0, opened_at + DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.screen.click(*self.program.to_screen(x + scaled(40), y + row_height // 2))
        field = (left, top, left + 8, top + height - PICTURE + 1)
        view = self.wait_for_view(
            lambda v: not rows(v) and v.find_picture(self.open_folder, *field), "the field to show the pick"
        )
        fx, fy = view.find_picture(self.open_folder, *field)[0]
        self.assertGreater(fy, top, "the field's row starts inside the frame")
        self.assertLess(fy + row_height, top + height, "the field's row ends inside the frame")
        self.assertEqual(view.text_shape(fx, fy, row_height, text_columns), picked)

    def check_caption(self, view, scaled, background, font):
        """The caption starts at its place and ends, arrow head and all, before the reference."""
        image_left = scaled(IMAGE3[0])
        band = range(scaled(LABEL_TOP), scaled(LABEL_TOP) + 2 * scaled(LABEL_HEIGHT))
        columns = {}
        for x in range(0, image_left):
            ink = [y for y in band if view.at(x, y) != background]
            if ink:
                columns[x] = (min(ink), max(ink))
        self.assertTrue(columns, "the caption is drawn")
        self.assertIn(min(columns), range(scaled(LABEL_LEFT), scaled(LABEL_LEFT) + 3))
        last = max(columns)
        self.assertLess(last, image_left - 1, "window colour between the caption and the reference picture")
        # The dashes are a thin line; the arrow's head after them is a glyph of the text's height.
        middle = (min(columns) + last) // 2
        dash = statistics.median_low(bottom - top + 1 for x, (top, bottom) in columns.items() if x > middle)
        head = max(columns[x][1] - columns[x][0] + 1 for x in columns if x > last - font)
        self.assertGreaterEqual(head, max(3 * dash, font // 3), "the caption's arrow head is drawn")


class ExtremeScaleTest(WindowTestCase):
    """Scale settings far beyond any screen's, as a user or a broken setting gives them, with Qt's
    scaling on and off: the program keeps running, says in one line what it bounded, and its
    window stays usable. Each case is a test of its own in CTest (--extreme-scales), on a screen of
    its own, so that the cases run beside each other and beside the rest of the suite."""

    # How long each program must go on running from its start: past its first frames at the
    # largest size, where such settings once crashed Qt's raster engine, and the list opened.
    RUNNING = 10
    LARGEST = 5

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.extreme_scales:
            raise unittest.SkipTest("run on its own with --extreme-scales")

    def setUp(self):
        # A screen a window five times its design's size fits on.
        self.screen = Screen(3840, 2160)
        self.addCleanup(self.screen.stop)
        self.screen.start()

    @staticmethod
    def our_lines(output):
        """What the program says, without the lines Qt's own categories print."""
        return [line for line in output.splitlines() if line and not line.startswith("qt.")]

    def start(self, env):
        program = self.screen.program(OPTIONS.program, env)
        self.addCleanup(program.stop)
        program.start()
        started = time.monotonic()
        program.find_window(timeout=60)
        return program, started

    def keeps_running(self, program, started):
        deadline = started + self.RUNNING
        while True:
            status = program.process.poll()
            self.assertIsNone(status, f"the program ended with status {status}:\n{program.output()[-2000:]}")
            if time.monotonic() >= deadline:
                return
            time.sleep(0.5)

    def bounded_and_usable(self, env):
        program, started = self.start(env)
        # At most five times its design, whole on the screen; the list opens on a click.
        _, _, width, height = program.client_geometry()
        self.assertLessEqual(width, WINDOW[2] * self.LARGEST)
        self.assertLessEqual(height, WINDOW[3] * self.LARGEST)
        scale = width / WINDOW[2]
        left, top, combo_width, combo_height = COMBO
        self.screen.click(*program.to_screen(int((left + combo_width / 2) * scale), int((top + combo_height / 2) * scale)))
        wait_until(program.popups, what="the list to open")
        self.screen.key("Escape")
        wait_until(lambda: not program.popups(), what="the list to close")
        self.keeps_running(program, started)
        self.said_one_line_and_closes(program, "times")

    def said_one_line_and_closes(self, program, pattern):
        said = self.our_lines(program.output())
        self.assertEqual(len(said), 1, said)
        self.assertRegex(said[0], pattern)
        program.request_close()
        self.assertEqual(program.wait_for_exit(), 0)

    def test_a_font_resolution_beyond_any_screen_is_bounded(self):
        self.bounded_and_usable({"QT_FONT_DPI": "10000"})

    def test_a_scale_factor_beyond_any_screen_is_bounded_with_scaling_off(self):
        self.bounded_and_usable({"QT_ENABLE_HIGHDPI_SCALING": "0", "QT_SCALE_FACTOR": "100"})

    def test_screen_scale_factors_beyond_any_screen_are_bounded(self):
        self.bounded_and_usable({"QT_SCREEN_SCALE_FACTORS": "100;100"})

    def test_a_screen_resolution_qt_scales_beyond_any_screen_paints_without_a_crash(self):
        # Xft.dpi reaches Qt only once it has connected to the screen: the program cannot bound it
        # before Qt starts, and Qt makes the window as large as X allows. The pictures are drawn
        # where Qt can draw them.
        set_resources(self.screen.display, "Xft.dpi:\t10000\n")
        program, started = self.start({})
        # The line comes with the first paint, which at that size takes seconds.
        wait_until(lambda: program.process.poll() is not None or self.our_lines(program.output()), timeout=60,
                   what="the program to paint and say what it left out")
        self.keeps_running(program, started)
        self.said_one_line_and_closes(program, "pictures")


class SmallAddressSpaceTest(WindowTestCase):
    """Memory short from the start (ulimit -v). Below what the libraries need the system's loader
    says so (status 127); where a plain Qt window shows, the program shows its window too, and
    closes normally. What Qt does in between is what it does for any Qt program:
    tools/start_up_table.py sets the two side by side, limit by limit. Run with --extreme-scales,
    on X11 and on Wayland."""

    # KiB of address space: too little to load the libraries, and enough for a plain Qt window on
    # each platform (from 105 MB on X11 and 110 MB on weston with Qt 6.4, where Qt also starts
    # the graphics driver's EGL), with room for Qts and drivers that need more.
    TOO_LITTLE = 70_000
    ENOUGH = {False: 130_000, True: 160_000}
    WAIT = 20

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.extreme_scales:
            raise unittest.SkipTest("run on its own with --extreme-scales")
        super().setUpClass()

    def setUp(self):
        pass

    def start_limited(self, limit):
        import resource

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (limit * 1024, limit * 1024))
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

        runtime = tempfile.TemporaryDirectory(prefix="e2e-runtime-")
        self.addCleanup(runtime.cleanup)
        env = {**self.screen.program_env(), "XDG_RUNTIME_DIR": runtime.name, "HOME": runtime.name}
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        process = subprocess.Popen(
            [OPTIONS.program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, preexec_fn=limited, text=True,
        )

        def stop():
            if process.poll() is None:
                process.kill()
            process.communicate()

        self.addCleanup(stop)
        return process

    def test_too_little_to_load_is_said_by_the_system(self):
        process = self.start_limited(self.TOO_LITTLE)
        output, _ = process.communicate(timeout=self.WAIT)
        self.assertEqual(process.returncode, 127, output)
        self.assertIn("error while loading shared libraries", output)

    def test_where_a_plain_qt_window_shows_the_window_shows(self):
        process = self.start_limited(self.ENOUGH[self.screen.wayland])
        shown = wait_until(lambda: process.poll() is not None or self.shown_window(process), timeout=self.WAIT,
                           what="the window to show")
        if process.poll() is not None:
            self.fail(f"the program ended with status {process.returncode}:\n{process.communicate()[0]}")
        if self.screen.wayland:
            # Its first frame is on the screen, past every allocation of the start.
            process.terminate()
            process.communicate(timeout=30)
            return
        if OPTIONS.qt_version >= (6, 5):
            # Qt 6.8 and later paint on a thread pool of their own, which no program can reach: there
            # the list is left to Qt, as for any Qt program.
            send_close_request(self.screen.display, int(shown))
            output, _ = process.communicate(timeout=30)
            self.assertEqual(process.returncode, 0, output)
            return
        # The open list paints its rows, which Qt 6.4 fills with the help of a worker thread: one
        # the system cannot make there must not leave the program waiting for it.
        origin = WINDOW[:2]  # a bare screen puts the window where it asks, with no frame
        left, top, width, height = COMBO
        self.screen.click(origin[0] + left + width // 2, origin[1] + top + height // 2)
        self.screen.wait_for_screen(lambda image: self.list_is_open(View(image, origin)), what="the list to open")
        send_close_request(self.screen.display, int(shown))
        output, _ = process.communicate(timeout=30)
        self.assertEqual(process.returncode, 0, output)

    def shown_window(self, process):
        """The window the process shows, once it is on the screen: its X id, or its view on Wayland."""
        if self.screen.wayland:
            views = self.screen.scene_graph(check=False) or []
            return next(
                (view for view in views if view.pid == process.pid and view.role == "xdg_toplevel" and view.title == "Form1"),
                None,
            )
        found = self.screen.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid), "--name", "^Form1$"], check=False
        )
        return next(iter(found.stdout.split()), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the built picturelist")
    parser.add_argument("--source", required=True, help="the source tree, for the program's pictures")
    parser.add_argument("--qt-version", required=True, help="the Qt the program is built against, as 6.8.2")
    screens = parser.add_mutually_exclusive_group()
    screens.add_argument("--window-manager", action="store_true", help="run under openbox")
    screens.add_argument("--wayland", action="store_true", help="run natively on Wayland, on weston")
    parser.add_argument("--extreme-scales", action="store_true", help="run the scale settings beyond any screen's")
    args, rest = parser.parse_known_args()
    OPTIONS.program = os.path.abspath(args.program)
    OPTIONS.source = os.path.abspath(args.source)
    OPTIONS.window_manager = args.window_manager
    OPTIONS.wayland = args.wayland
    OPTIONS.extreme_scales = args.extreme_scales
    OPTIONS.qt_version = tuple(int(part) for part in args.qt_version.split("."))
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
