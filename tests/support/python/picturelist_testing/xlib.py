"""What the driver asks of an X server itself, through an Xlib connection of its own: a close
request as a window manager sends it, the screen's X resources, and key presses.
"""

import contextlib
import ctypes
import time

from .processes import DriveError


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Xlib's default handler ends the process on any error, such as a window that has just gone.
_ignore_x_errors = _X_ERROR_HANDLER(lambda display, error: 0)


@contextlib.contextmanager
def _x_connection(display):
    """An Xlib connection of the driver's own; closing it flushes what was asked of the server."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XChangeProperty.argtypes += [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    xlib.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    xlib.XSetErrorHandler(_ignore_x_errors)
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise DriveError(f"cannot open display {display}")
    try:
        yield xlib, connection
    finally:
        xlib.XCloseDisplay(connection)


def send_close_request(display, window):
    """Asks a window to close as a window manager does: a WM_DELETE_WINDOW client message.

    xdotool 3.2016's windowclose destroys the window instead, and wmctrl's request needs a
    window manager to pass it on; this works on a bare X server too.
    """
    with _x_connection(display) as (xlib, connection):
        event = _XEvent()
        message = event.xclient
        message.type = 33  # ClientMessage
        message.window = window
        message.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        message.format = 32
        message.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        message.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event)):
            raise DriveError("the close request could not be sent")


_XA_RESOURCE_MANAGER = 23
_XA_STRING = 31
_PROP_MODE_REPLACE = 0


def set_resources(display, text):
    """The screen's X resources, as `xrdb` sets them (Xft.dpi among them); None removes them all."""
    with _x_connection(display) as (xlib, connection):
        root = xlib.XDefaultRootWindow(connection)
        if text is None:
            xlib.XDeleteProperty(connection, root, _XA_RESOURCE_MANAGER)
        else:
            data = text.encode()
            xlib.XChangeProperty(
                connection, root, _XA_RESOURCE_MANAGER, _XA_STRING, 8, _PROP_MODE_REPLACE, data, len(data)
            )


# What a key name's modifier words stand for: the keys a user holds down.
_MODIFIER_KEYS = {"alt": "Alt_L", "ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "super": "Super_L"}


def _key_codes(xlib, connection):
    """Each key symbol the keyboard has on a key of its own, unshifted, with that key's code."""
    lowest, highest = ctypes.c_int(), ctypes.c_int()
    xlib.XDisplayKeycodes(connection, ctypes.byref(lowest), ctypes.byref(highest))
    count = highest.value - lowest.value + 1
    per_code = ctypes.c_int()
    symbols = xlib.XGetKeyboardMapping(connection, lowest.value, count, ctypes.byref(per_code))
    codes = {}
    try:
        for index in range(count):
            symbol = symbols[index * per_code.value]  # the first group's first level
            if symbol:
                codes.setdefault(symbol, lowest.value + index)
    finally:
        xlib.XFree(symbols)
    return codes


def press_keys(display, keys, delay=0.02):
    """Presses each key, named as xdotool names them ("F4", "alt+Down", "KP_Up", "5"), through the
    XTest extension, pressing the key whose unshifted symbol it is and nothing else.

    xdotool looks the symbol up among all the levels of the keys and presses the modifiers of the
    level it settles on. xkb-data 2.48 gives the function keys' key type levels reached with Alt
    (the same F4 as the first level), and `xdotool key F4` then presses Alt with F4: the window
    closes. A user presses the key itself.
    """
    with _x_connection(display) as (xlib, connection):
        xtest = ctypes.CDLL("libXtst.so.6")
        xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        xlib.XStringToKeysym.restype = ctypes.c_ulong
        xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
        xlib.XGetKeyboardMapping.argtypes += [ctypes.POINTER(ctypes.c_int)]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        codes = _key_codes(xlib, connection)

        def code(name):
            symbol = xlib.XStringToKeysym(name.encode())
            if not symbol:
                raise DriveError(f"no key symbol is named {name!r}")
            if symbol not in codes:
                raise DriveError(f"no key of this keyboard gives {name} unshifted")
            return codes[symbol]

        def send(keycode, down):
            xtest.XTestFakeKeyEvent(connection, keycode, int(down), 0)
            xlib.XSync(connection, 0)
            time.sleep(delay / 2)

        for key in keys:
            *modifiers, name = key.split("+")
            held = [code(_MODIFIER_KEYS.get(word.lower(), word)) for word in modifiers]
            pressed = code(name)
            for keycode in held:
                send(keycode, True)
            send(pressed, True)
            send(pressed, False)
            for keycode in reversed(held):
                send(keycode, False)
