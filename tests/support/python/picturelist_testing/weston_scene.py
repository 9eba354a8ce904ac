"""weston's scene graph, as weston-debug prints it: where each surface of each client is."""

import re


class WaylandView:
    """One surface in weston's scene graph: its role, its client's PID, what weston says of it
    and its rectangle (x, y, width, height) on the output."""

    # weston 10 and 14: "View 3 (role xdg_toplevel, PID 7, surface ID 12, top-level window 'Form1'
    # of picturelist, 0x55d0c8a0):"; weston 16: "View 4-1-1 (role xdg_toplevel, PID 7, 'top-level
    # window 'Form1' of picturelist'):".
    _HEAD = re.compile(
        r"^\s*View [\d-]+ \(role (?P<role>[^,]+), PID (?P<pid>\d+), "
        r"(?:surface ID \d+, (?P<what>.*), 0x[0-9a-f]+|'(?P<quoted>.*)')\):$"
    )
    _POSITION = re.compile(r"^\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)$")
    _OPAQUE = re.compile(r"^\s*\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]$")
    _TOPLEVEL = re.compile(r"^top-level window '(?P<title>.*)'(?: of (?P<app_id>.*))?$")

    def __init__(self, role, pid, what):
        self.role = role
        self.pid = pid
        self.what = what
        self.rect = None
        self.opaque = None

    @classmethod
    def parse(cls, text):
        views = []
        for line in text.splitlines():
            head = cls._HEAD.match(line)
            if head:
                what = head["what"] if head["what"] is not None else head["quoted"]
                views.append(cls(head["role"], int(head["pid"]), what))
                continue
            position = cls._POSITION.match(line)
            if position and views and views[-1].rect is None:
                left, top, right, bottom = map(int, position.groups())
                views[-1].rect = (left, top, right - left, bottom - top)
                continue
            opaque = cls._OPAQUE.match(line)
            if opaque and views and views[-1].opaque is None:
                left, top, right, bottom = map(int, opaque.groups())
                views[-1].opaque = (left, top, right - left, bottom - top)
        return views

    def _toplevel(self, part):
        found = self._TOPLEVEL.match(self.what)
        return found[part] if found else None

    @property
    def title(self):
        return self._toplevel("title")

    @property
    def app_id(self):
        return self._toplevel("app_id")
