#!/usr/bin/python3
"""What a screen reader learns of the program through the AT-SPI accessibility bus.

The built program runs on a virtual X screen of its own, inside a D-Bus session of its own (the
accessibility bus is started from it on demand), and a pyatspi client reads its tree and listens
to its events as a screen reader would.

    test_accessibility.py --program build/picturelist

The script starts the screen and then runs itself again inside `dbus-run-session`, so neither a
DISPLAY nor a session bus of the caller is used.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

sys.dont_write_bytecode = True

from picturelist_testing.processes import DEFAULT_TIMEOUT, DriveError, stop_process, wait_until
from picturelist_testing.screens import Screen
from picturelist_testing.xlib import press_keys

OPTIONS = argparse.Namespace(program=None, qt_version=(6, 4, 2))

CAPTION = "偶本意要做这样：——————》"
ENTRIES = [str(i) for i in range(10)]
DEFINITION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Unit2.json")


def image_hints():
    """The image boxes' hints, in the order the window definition creates them."""
    with open(DEFINITION, encoding="utf-8") as file:
        components = json.load(file)["components"]
    return [c["properties"].get("Hint", "") for c in components if c["class"] == "TImage"]


class Client:
    """A pyatspi client that records every event of the program under test."""

    def __init__(self):
        # pyatspi's own use of deprecated GObject calls is not ours to report.
        warnings.filterwarnings("ignore", category=ImportWarning)
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        import pyatspi
        from gi.repository import GLib

        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(self._record, "object", "focus", "window")

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self._record, "object", "focus", "window")

    def _record(self, event):
        self.events.append(event)

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, probe, what, timeout=DEFAULT_TIMEOUT):
        def attempt():
            self.pump()
            return probe()

        return wait_until(attempt, timeout=timeout, interval=0.01, what=what)

    def application(self, pid):
        """The program's own application object on the bus, once it shows its window."""

        def find():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == pid and app.childCount > 0:
                        return app
                except Exception:  # an application that has just gone away
                    continue
            return None

        return self.wait_for(find, "the program to appear on the accessibility bus")

    def take_events(self):
        events, self.events = self.events, []
        return events

    def wait_for_event(self, kind, source, what, detail1=None, any_data=None):
        """Waits for an event of the given type from the given object; returns it."""

        def matches(event):
            return (
                event.type == kind
                and event.source == source
                and (detail1 is None or event.detail1 == detail1)
                and (any_data is None or event.any_data == any_data)
            )

        found = self.wait_for(lambda: next((e for e in self.events if matches(e)), None), what)
        return found


def describe(events):
    lines = []
    for event in events:
        try:
            source = "%s %r" % (event.source.getRoleName(), event.source.name)
        except Exception:
            source = "?"
        lines.append("  %s from %s (%s, %r)" % (event.type, source, event.detail1, event.any_data))
    return "\n".join(lines) or "  none"


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.client = Client()
        self.pyatspi = self.client.pyatspi
        self.home = tempfile.mkdtemp(prefix="a11y-home-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        env.update(
            {
                "HOME": self.home,
                "XDG_RUNTIME_DIR": runtime,
                "QT_QPA_PLATFORM": "xcb",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            }
        )
        self.process = subprocess.Popen([OPTIONS.program], env=env, stdin=subprocess.DEVNULL)
        self.app = self.client.application(self.process.pid)
        self.form = self.app.getChildAtIndex(0)
        self.combo = self.child_with_role(self.form, self.pyatspi.ROLE_COMBO_BOX)
        self.list = self.combo.getChildAtIndex(0)

    def tearDown(self):
        self.client.close()
        stop_process(self.process, timeout=10)
        shutil.rmtree(self.home, ignore_errors=True)

    def child_with_role(self, parent, role):
        found = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
        found = [child for child in found if child.getRole() == role]
        self.assertEqual(len(found), 1, "%s children of %r" % (self.pyatspi.Role(role), parent.name))
        return found[0]

    def item(self, name):
        items = [self.list.getChildAtIndex(i) for i in range(self.list.childCount)]
        return next(item for item in items if item.name == name)

    def selected_items(self):
        items = [self.list.getChildAtIndex(i) for i in range(self.list.childCount)]
        return [item.name for item in items if item.getState().contains(self.pyatspi.STATE_SELECTED)]

    def key(self, key):
        press_keys(os.environ["DISPLAY"], [key])

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, timeout=DEFAULT_TIMEOUT)

    def focus_window(self):
        window = subprocess.run(
            ["xdotool", "search", "--pid", str(self.process.pid), "--name", "^Form1$"],
            capture_output=True,
            text=True,
            timeout=DEFAULT_TIMEOUT,
        ).stdout.split()
        self.assertTrue(window, "no X window named Form1")
        self.xdotool("windowfocus", "--sync", window[0])
        # A screen reader announces a window when it becomes active, and then what has the focus.
        self.client.wait_for_event("window:activate", self.form, "the window to be announced as active")
        self.client.wait_for_event("focus:", self.combo, "the list to take the focus")

    def expect_selection_announced(self, name):
        """The closed list has taken another entry: its name changes and it says so."""
        try:
            self.client.wait_for_event(
                "object:property-change:accessible-name", self.combo, "the new entry's name", any_data=name
            )
            self.client.wait_for_event("object:selection-changed", self.combo, "a selection change")
        except DriveError as error:
            self.fail("%s; events seen:\n%s" % (error, describe(self.client.events)))
        self.assertEqual(self.combo.name, name)
        self.client.take_events()

    def expect_field_entry_focused(self, name):
        """The closed field moves the focus to the entry it now shows, its second child."""

        def shown_entry():
            # Until the key has landed the second child is the entry shown before it.
            if self.combo.childCount != 2:
                return None
            child = self.combo.getChildAtIndex(1)
            return child if child is not None and child.name == name else None

        try:
            entry = self.client.wait_for(shown_entry, "the field's entry %s among the list's children" % name)
            self.client.wait_for_event("focus:", entry, "the focus on the field's entry %s" % name)
        except DriveError as error:
            self.fail("%s; events seen:\n%s" % (error, describe(self.client.events)))
        self.assertEqual(entry.getRole(), self.pyatspi.ROLE_LIST_ITEM)
        state = entry.getState()
        self.assertTrue(state.contains(self.pyatspi.STATE_FOCUSED) and state.contains(self.pyatspi.STATE_SELECTED))
        self.client.take_events()

    def expect_entry_announced(self, name):
        """In the open list the entry under the keyboard gets the focus and the selection."""
        item = self.item(name)
        try:
            self.client.wait_for_event("object:state-changed:selected", item, "entry %s selected" % name, detail1=1)
            self.client.wait_for_event("focus:", item, "the focus on entry %s" % name)
        except DriveError as error:
            self.fail("%s; events seen:\n%s" % (error, describe(self.client.events)))
        self.assertEqual(self.selected_items(), [name])
        self.client.take_events()

    def test_window_and_its_contents(self):
        self.assertEqual(self.app.getRoleName(), "application")
        self.assertEqual(self.app.childCount, 1)
        self.assertEqual(self.form.getRole(), self.pyatspi.ROLE_FRAME, "the window's role")
        self.assertEqual(self.form.name, "Form1")

        label = self.child_with_role(self.form, self.pyatspi.ROLE_LABEL)
        self.assertEqual(label.name, CAPTION)
        # The three pictures are images, each read by the short text its definition gives it.
        children = [self.form.getChildAtIndex(i) for i in range(self.form.childCount)]
        images = [child for child in children if child.getRole() == self.pyatspi.ROLE_IMAGE]
        hints = image_hints()
        self.assertEqual(len(hints), 3)
        self.assertTrue(all(hints), "every image box has a hint: %r" % hints)
        self.assertEqual([image.name for image in images], hints)
        self.assertNotIn(self.pyatspi.ROLE_FILLER, [child.getRole() for child in children])
        self.assertEqual(self.combo.childCount, 1)
        self.assertEqual(self.list.getRole(), self.pyatspi.ROLE_LIST)
        items = [self.list.getChildAtIndex(i) for i in range(self.list.childCount)]
        self.assertEqual([item.name for item in items], ENTRIES)
        self.assertEqual({item.getRole() for item in items}, {self.pyatspi.ROLE_LIST_ITEM})
        # The list starts with nothing selected: the design entries are gone and none replaced them.
        self.assertEqual(self.combo.name, "")
        self.assertEqual(self.selected_items(), [])

    def test_moving_the_selection_is_announced(self):
        self.focus_window()
        self.client.take_events()

        # Closed list: the arrow keys and typing change the selection at once. Qt 6.5 and later
        # say so through the combo box's selection; on Qt 6.4 the focus goes to the entry the
        # field shows.
        for key, entry in (("Down", "0"), ("Down", "1"), ("7", "7"), ("Home", "0"), ("Down", "1")):
            self.key(key)
            if OPTIONS.qt_version >= (6, 5):
                self.expect_selection_announced(entry)
            else:
                self.expect_field_entry_focused(entry)
            self.assertEqual(self.combo.name, entry)

        # Open list: the selected entry has the focus, moving over the entries announces each,
        # and the list's own name changes only when an entry is taken.
        self.key("alt+Down")
        if OPTIONS.qt_version >= (6, 5):
            # Qt 6.5 and later give the focus to the list, whose selection names the entry.
            self.client.wait_for_event("focus:", self.list, "the focus on the open list")
            self.client.wait_for(lambda: self.selected_items() == ["1"], "entry 1 selected in the open list")
        else:
            self.expect_entry_announced("1")
        self.key("Down")
        self.expect_entry_announced("2")
        self.assertEqual(self.combo.name, "1")
        self.key("Return")
        self.expect_selection_announced("2")
        self.client.wait_for(lambda: self.combo.getState().contains(self.pyatspi.STATE_FOCUSED), "the focus back")

        # Opened again, the list takes the focus with the taken entry still selected; a click on
        # another entry, found where the accessibility bus says it is, takes that one.
        self.key("alt+Down")
        self.client.wait_for_event("focus:", self.list, "the focus on the open list")
        self.assertEqual(self.selected_items(), ["2"])
        x, y, width, height = self.item("5").queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.assertGreater(width * height, 0, "entry 5 has no extent on the screen")
        self.xdotool("mousemove", "--sync", x + width // 2, y + height // 2, "click", "1")
        self.expect_selection_announced("5")


    def test_actions_open_and_close_the_list(self):
        # As Qt's own combo box: expandable, its actions described with their key, and each
        # opens the list or closes it when it is open, the expanded state saying which.
        self.focus_window()
        action = self.combo.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertEqual(sorted(names), ["Press", "ShowMenu"])
        for i in range(action.nActions):
            self.assertEqual(action.getDescription(i), "Open the combo box selection popup")
            self.assertEqual(action.getKeyBinding(i), "Down", names[i])
        self.assertTrue(self.combo.getState().contains(self.pyatspi.STATE_EXPANDABLE))
        expanded = lambda: self.combo.getState().contains(self.pyatspi.STATE_EXPANDED)
        self.assertFalse(expanded())
        for i in (0, 0, 1, 1):
            wanted = not expanded()
            action.doAction(i)
            self.client.wait_for(lambda: expanded() == wanted, "the list %s" % ("open" if wanted else "closed"))
            self.client.wait_for(lambda: self.list.getState().contains(self.pyatspi.STATE_SHOWING) == wanted,
                                 "the list shown or hidden")


def run_inside_session(screen):
    """Runs this script's tests inside a D-Bus session of their own, on the screen given."""
    inner = ["/usr/bin/python3", os.path.abspath(__file__), "--inside", "--program", OPTIONS.program]
    inner += ["--qt-version", ".".join(map(str, OPTIONS.qt_version))]
    # The session's own runtime folder, where the accessibility bus it starts puts its socket:
    # without one that is ~/.cache/at-spi/bus, shared with every other run of the same user, and
    # the first run to end takes the others' bus away.
    with tempfile.TemporaryDirectory(prefix="a11y-session-") as runtime:
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": screen.display,
            "LANG": "C.UTF-8",
            "HOME": os.environ.get("HOME", "/tmp"),
            "XDG_RUNTIME_DIR": runtime,
            # The tests' own driver, as CTest found it.
            "PYTHONPATH": os.environ.get("PYTHONPATH", ""),
        }
        return subprocess.run(["dbus-run-session", "--", *inner], env=env, timeout=600).returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt-version", default="6.4.2", help="the Qt the program is built against, as 6.8.2")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args, rest = parser.parse_known_args()
    OPTIONS.program = os.path.abspath(args.program)
    OPTIONS.qt_version = tuple(int(part) for part in args.qt_version.split("."))
    if args.inside:
        unittest.main(argv=[sys.argv[0], "-v", *rest])
    with Screen() as screen:
        sys.exit(run_inside_session(screen))


if __name__ == "__main__":
    main()
