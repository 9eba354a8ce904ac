#!/usr/bin/python3
"""What a real screen reader says while the drop-down list is used from the keyboard.

Orca runs on a virtual X screen of its own, managed by openbox, inside a D-Bus session of its own,
with the built program beside it. Each key goes to the program through XTest; Orca's debug log,
written to a pseudo-terminal so that every line can be read as soon as it is written, tells what
Orca speaks (its "SPEECH OUTPUT" lines) and what it shows in braille ("BRAILLE LINE").

    test_orca.py --program build/picturelist [--log FILE]

It needs Debian's `orca` and `speech-dispatcher`; no sound is made, the log is what is checked.
The script runs itself again inside `dbus-run-session`, so no D-Bus session or DISPLAY of the
caller is used.
"""

import argparse
import json
import os
import pty
import random
import re
import signal
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty
import unittest

sys.dont_write_bytecode = True

from picturelist_testing.processes import DEFAULT_TIMEOUT, DriveError, stop_process, wait_until
from picturelist_testing.screens import Screen

OPTIONS = argparse.Namespace(program=None, log=None, qt_version=(6, 4, 2))

ENTRIES = [str(i) for i in range(10)]

# How long Orca is given to say what a key should make it say, and how long its log must stay
# quiet before a step is taken to be over. Orca logs every event it handles, so a quiet log means
# it has nothing left to say about the key. Speech comes in well under a second on an idle
# machine; the limit is for a busy one, where Orca may also pause between a key's events.
SPEECH_TIMEOUT = 30.0
# How long the window's first activation is given to be spoken before it is activated anew.
FIRST_FOCUS_TIMEOUT = 10.0
QUIET = 1.0

# "SPEECH OUTPUT: 'text'" is followed by the voice, a dictionary; the braille line ends the line.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{")
BRAILLE = re.compile(r"BRAILLE LINE:\s+'(.*)'$")


class OrcaLog:
    """Orca's debug log, read line by line from a pseudo-terminal as Orca writes it."""

    POLL = 0.2

    def __init__(self):
        self.master, self.slave = pty.openpty()
        # Lines as Orca writes them: no carriage returns added, nothing echoed.
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.lines = []
        self.changed = threading.Condition()
        self.last_write = time.monotonic()
        self.copy = open(OPTIONS.log, "w", encoding="utf-8") if OPTIONS.log else None
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.changed:
                for raw in complete:
                    line = raw.decode("utf-8", errors="replace")
                    self.lines.append(line)
                    if self.copy:
                        self.copy.write(line + "\n")
                self.last_write = time.monotonic()
                self.changed.notify_all()

    def mark(self):
        with self.changed:
            return len(self.lines)

    def since(self, mark):
        with self.changed:
            return self.lines[mark:]

    def wait_for(self, probe, timeout):
        """Waits until probe(lines so far) is true; returns whether it became true in time. The
        probe is asked again at least every POLL seconds, for what it asks besides the log."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while not probe(self.lines):
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return False
                self.changed.wait(min(remaining, self.POLL))
            return True

    def wait_for_quiet(self, quiet=QUIET, timeout=DEFAULT_TIMEOUT):
        """Waits until nothing has been written for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                now = time.monotonic()
                if now - self.last_write >= quiet or now > deadline:
                    return
                self.changed.wait(min(quiet - (now - self.last_write), deadline - now))

    def close(self):
        # With the last writer gone the reader gets an error and ends.
        os.close(self.slave)
        self._reader.join(DEFAULT_TIMEOUT)
        os.close(self.master)
        if self.copy:
            self.copy.close()


def speech(lines):
    return [m.group(1) for m in map(SPEECH.search, lines) if m]


def braille(lines):
    return [m.group(1) for m in map(BRAILLE.search, lines) if m]


def names(utterance, entry):
    """Whether an utterance says the entry as a word of its own ("5", "5 combo box"; not "15")."""
    return re.search(r"(?<!\w)%s(?!\w)" % re.escape(entry), utterance) is not None


def other_orcas():
    """The process ids of the Orcas this user runs, as Orca itself finds them."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry, encoding="utf-8", errors="replace") as stream:
                name = stream.read().strip()
            owner = os.stat("/proc/%s" % entry).st_uid
        except OSError:
            continue
        if name == "orca" and owner == os.getuid():
            found.append(int(entry))
    return found


class OrcaScreen(Screen):
    """A screen on which programs find the session's accessibility bus."""

    def program_env(self):
        env = super().program_env()
        env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return env


class Orca:
    """The screen reader, with settings of its own: no key echo, so that a typed digit is
    spoken only when the program announces it, and the laptop keyboard layout, in which the
    keypad's keys are left to the program (in the desktop layout Orca takes them for reviewing
    the screen). Orca 43 and 48 read their settings from a file in the folder given to them;
    later ones from GSettings only, here GIO's key file in the temporary home."""

    # Orca's settings file, and the same settings in the GSettings schemas of later Orcas.
    SETTINGS = {
        "general": {
            "enableKeyEcho": False,
            "enableEchoByWord": False,
            "enableEchoBySentence": False,
            "keyboardLayout": 2,
        },
        "profiles": {"default": {"profile": ["Default", "default"]}},
        "pronunciations": {},
        "keybindings": {},
    }
    GSETTINGS = [
        ("org.gnome.Orca.TypingEcho", "typing-echo", "key-echo", "false"),
        ("org.gnome.Orca.TypingEcho", "typing-echo", "word-echo", "false"),
        ("org.gnome.Orca.TypingEcho", "typing-echo", "sentence-echo", "false"),
        ("org.gnome.Orca.Keybindings", "keybindings", "keyboard-layout", "laptop"),
    ]
    # Orca says it is about to handle events with words of its own: Orca 43 (Debian 12) the first,
    # Orca 48 (Debian 13) and 51 (Debian testing) the second. Everything it needs is loaded by
    # then; on a busy machine that may take a good while.
    STARTED = ("ORCA: Starting ATSPI registry.", "ORCA: Starting Atspi main event loop")
    START_TIMEOUT = 600.0
    # What Orca 43 to 51 say when another Orca of the user runs.
    OTHER_ORCA = "Another screen reader process is already running"

    def __init__(self, screen, log):
        self.screen = screen
        self.log = log
        self.process = None
        self.home = None

    def start(self):
        self.home = tempfile.mkdtemp(prefix="orca-home-")
        prefs = os.path.join(self.home, "orca")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(prefs)
        os.mkdir(runtime, 0o700)
        with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as stream:
            json.dump(self.SETTINGS, stream)
        # speech-dispatcher speaking into ALSA's null device: with no sound device, its default
        # output stops answering after the first few messages, and Orca then waits for it for
        # good. (A synthesizer module that runs `true` did that on speech-dispatcher 0.11 only:
        # 0.12 wants such a module to open a sound device itself, fails, and speaks nothing.)
        speechd = os.path.join(self.home, "config", "speech-dispatcher")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as stream:
            stream.write(
                'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule "espeak-ng"\n'
                'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
            )
        env = self.screen.env()
        env.update(
            {
                "HOME": self.home,
                "XDG_RUNTIME_DIR": runtime,
                "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                "XDG_DATA_HOME": os.path.join(self.home, "data"),
                "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
                "GSETTINGS_BACKEND": "keyfile",
            }
        )
        command = ["orca", "--debug-file", self.log.path]
        if not self._write_gsettings(env):
            command += ["--user-prefs", prefs]
        # Orca will not start while another Orca of the same user runs anywhere on the machine,
        # in another session or another chroot (it looks for processes named "orca"): it says
        # so and exits. Another test run's Orca is waited for, as long as it takes.
        deadline = time.monotonic() + self.START_TIMEOUT
        while True:
            wait_until(
                lambda: not other_orcas(),
                timeout=max(deadline - time.monotonic(), 0),
                interval=0.5,
                what="this user's other Orca (process %s) to end" % other_orcas(),
            )
            mark = self.log.mark()
            output = os.path.join(self.home, "orca-output.txt")
            with open(output, "w", encoding="utf-8") as stream:
                self.process = subprocess.Popen(
                    command,
                    env=env,
                    stdin=subprocess.DEVNULL,
                    stdout=stream,
                    stderr=subprocess.STDOUT,
                    start_new_session=True,
                )
            ready = self.log.wait_for(
                lambda lines: any(word in line for line in lines[mark:] for word in self.STARTED)
                or self.process.poll() is not None,
                max(deadline - time.monotonic(), 0),
            )
            if ready and self.process.poll() is None:
                return
            if self.process.poll() is None:
                said = "still starting"
            else:
                with open(output, encoding="utf-8", errors="replace") as stream:
                    said = "exited with status %s: %r" % (self.process.returncode, stream.read().strip())
            # Started at the same moment as another test run's, each Orca may see the other and
            # both give way: each tries again a moment of its own later.
            if self.OTHER_ORCA in said and time.monotonic() < deadline:
                time.sleep(random.uniform(0.5, 3.0))
                continue
            raise DriveError("Orca did not start (%s):\n%s" % (said, "\n".join(self.log.since(mark)[-30:])))

    def _write_gsettings(self, env):
        """Writes the settings into the key file for an Orca that reads GSettings; returns whether
        this Orca has such schemas."""
        for schema, name, key, value in self.GSETTINGS:
            where = "%s:/org/gnome/orca/default/%s/" % (schema, name)
            result = subprocess.run(
                ["gsettings", "set", where, key, value],
                env=env,
                capture_output=True,
                text=True,
                timeout=DEFAULT_TIMEOUT,
            )
            if result.returncode != 0:
                if "No such schema" in result.stderr:
                    return False
                raise DriveError("gsettings could not set %s %s: %s" % (where, key, result.stderr))
        return True

    def stop(self):
        stop_process(self.process, timeout=10)
        self._stop_speech_dispatcher()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)

    def _stop_speech_dispatcher(self):
        """Orca starts speech-dispatcher as a daemon of its own, which outlives it: it is ended
        here by the process id it wrote down."""
        if not self.home:
            return
        try:
            with open(os.path.join(self.home, "runtime", "speech-dispatcher", "pid", "speech-dispatcher.pid")) as f:
                pid = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            return
        try:
            os.kill(pid, signal.SIGTERM)
            wait_until(lambda: not os.path.exists("/proc/%d" % pid), timeout=5, what="speech-dispatcher to end")
        except ProcessLookupError:
            pass
        except DriveError:
            os.kill(pid, signal.SIGKILL)


# Which utterances tell that the drop-down list has opened.
LIST_OPENED = re.compile(r"\blist\b|\bexpanded\b", re.IGNORECASE)

# The keys, in order, from a list with nothing selected. `entry` is the one entry that must be
# spoken, once, after the key (None: no entry at all); `opens` whether the list opens, which is
# then to be said, and otherwise must not be; `also` words that must be heard too.
STEPS = [
    # key        entry  opens  also
    ("focus",    None,  False, "combo box"),  # the window is activated
    ("alt+Down", None,  True,  None),  # opens with nothing highlighted
    ("Escape",   None,  False, "combo box"),
    ("Down",     "0",   False, None),
    ("Down",     "1",   False, None),
    ("Home",     "0",   False, None),
    ("End",      "9",   False, None),
    ("Prior",    "2",   False, None),  # a page is what the drop-down shows, less one entry
    ("Next",     "9",   False, None),
    ("Up",       "8",   False, None),
    ("KP_Up",    "7",   False, None),  # the keypad, Num Lock off
    ("5",        "5",   False, None),  # typed: the entry it starts
    ("alt+Down", "5",   True,  None),
    ("Down",     "6",   False, None),  # in the open list
    ("Return",   "6",   False, None),  # said twice on Qt 6.11 (see spoken_times)
    ("alt+Down", "6",   True,  None),
    ("Escape",   "6",   False, None),
    ("F4",       "6",   True,  None),
    ("Down",     "7",   False, None),
    ("Escape",   "6",   False, None),  # the entry taken before stays
]


def spoken_times(key):
    """How often the step's entry is heard. On Qt 6.11 (with Orca 51) Return, which takes the
    highlighted entry, gives the focus back to the field before the field takes the entry: Orca
    then says the field with its new name and the entry once more for the change of selection
    ("6 combo box", "down", "6"), as it does for Qt's own combo box there."""
    return 2 if key == "Return" and OPTIONS.qt_version >= (6, 11) else 1


class SpokenEntriesTest(unittest.TestCase):
    """Each move over the entries, in the closed field and in the open list, is spoken once."""

    def setUp(self):
        self.screen = OrcaScreen(window_manager=True)
        self.screen.start()
        self.addCleanup(self.screen.stop)
        self.log = OrcaLog()
        self.addCleanup(self.log.close)
        self.orca = Orca(self.screen, self.log)
        self.addCleanup(self.orca.stop)
        self.orca.start()
        self.program = self.screen.program(OPTIONS.program)
        self.addCleanup(self.program.stop)
        self.program.start()
        self.program.find_window()

    def press(self, key, entry):
        """Presses the key, waits for the entry to be spoken (for some speech when no entry is
        awaited) or for the deadline, then for Orca to fall quiet; returns what it said and
        brailled meanwhile."""
        mark = self.log.mark()
        if entry is None:
            heard = lambda lines: speech(lines[mark:])
        else:
            heard = lambda lines: any(names(u, entry) for u in speech(lines[mark:]))
        if key == "focus":
            self.program.focus()
            # On a loaded machine the window can take the focus before Orca knows the program, and
            # activating it again changes nothing: it is minimised and activated, as a user comes
            # back to a window, so that Orca hears it become active.
            if not self.log.wait_for(heard, FIRST_FOCUS_TIMEOUT):
                self.screen.xdotool("windowminimize", "--sync", self.program.window)
                self.program.focus()
        else:
            self.screen.key(key)
        self.log.wait_for(heard, SPEECH_TIMEOUT)
        self.log.wait_for_quiet()
        lines = self.log.since(mark)
        return speech(lines), braille(lines)

    def test_every_move_is_spoken_once(self):
        heard = []
        for key, entry, opens, also in STEPS:
            said, brailled = self.press(key, entry)
            heard.append((key, entry, opens, also, said))
            print("%-9s speech %-45s braille %r" % (key, said, brailled[-1:]), flush=True)
        for number, (key, entry, opens, also, said) in enumerate(heard, 1):
            with self.subTest(step=number, key=key, said=said):
                for other in ENTRIES:
                    spoken = sum(names(u, other) for u in said)
                    wanted = spoken_times(key) if other == entry else 0
                    self.assertEqual(spoken, wanted, "times entry %s was spoken" % other)
                # Qt 6.5 and later move the focus straight to the highlighted entry as the list
                # opens, and Orca then names the entry alone; the list itself only when nothing
                # in it is highlighted. Qt 6.4 announces the list first.
                if opens and entry is not None and OPTIONS.qt_version >= (6, 5):
                    opens = False
                self.assertEqual(any(LIST_OPENED.search(u) for u in said), opens, "said that the list opened")
                if also:
                    self.assertTrue(any(also in u for u in said), "%r not said" % also)
                self.assertEqual(len(said), len(set(said)), "something was said twice")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt-version", default="6.4.2", help="the Qt the program is built against, as 6.8.2")
    parser.add_argument("--log", help="a copy of Orca's whole debug log")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args, rest = parser.parse_known_args()
    OPTIONS.program = os.path.abspath(args.program)
    OPTIONS.qt_version = tuple(int(part) for part in args.qt_version.split("."))
    OPTIONS.log = args.log and os.path.abspath(args.log)
    if args.inside:
        unittest.main(argv=[sys.argv[0], "-v", *rest])
    inner = ["/usr/bin/python3", os.path.abspath(__file__), "--inside", "--program", OPTIONS.program]
    inner += ["--qt-version", args.qt_version]
    if OPTIONS.log:
        inner += ["--log", OPTIONS.log]
    # The session's own runtime folder, where the accessibility bus it starts puts its socket:
    # without one that is ~/.cache/at-spi/bus, shared with every other run of the same user, and
    # the first run to end takes the others' bus away.
    with tempfile.TemporaryDirectory(prefix="orca-session-") as runtime:
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": os.environ.get("HOME", "/tmp"),
            "XDG_RUNTIME_DIR": runtime,
            # The tests' own driver, as CTest found it.
            "PYTHONPATH": os.environ.get("PYTHONPATH", ""),
        }
        # Within CTest's limit, which leaves room for waiting on another run's Orca.
        status = subprocess.run(["dbus-run-session", "--", *inner, *rest], env=env, timeout=880).returncode
    sys.exit(status)


if __name__ == "__main__":
    main()
