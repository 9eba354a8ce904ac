"""What the driver asks of an X server itself, through an Xlib connection of its own: a close
request as a window manager sends it, and the screen's X resources.
"""

import contextlib
import ctypes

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
