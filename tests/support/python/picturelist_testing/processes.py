"""The processes the driver starts, how it waits for them and how it stops them.

Everything the tests drive runs as a separate process: the display servers, the window manager,
the tools that point, type and look, and the program itself. Waiting is done by polling with a
deadline, never by a fixed sleep.
"""

import ctypes
import signal
import subprocess
import time

# Generous, so that a loaded CI machine is not mistaken for a fault; the polls return as soon
# as the awaited thing has happened.
DEFAULT_TIMEOUT = 20.0


class DriveError(RuntimeError):
    pass


def wait_until(probe, timeout=DEFAULT_TIMEOUT, interval=0.02, what="the condition"):
    """Calls probe until it returns something true and returns that; raises after the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise DriveError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Runs in each child before it starts: the child gets SIGTERM when the driver dies, even
    when the driver is killed and cannot clean up, so no X server is left behind."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def start_process(args, **options):
    """Starts a server, window manager or program of the tests' own: in a session of its own,
    and ending with the driver."""
    return subprocess.Popen(args, start_new_session=True, preexec_fn=_die_with_parent, **options)


def start_quietly(args, **options):
    """Starts a server or window manager as start_process does, and silent."""
    return start_process(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)


def stop_process(process, timeout=5.0):
    """Ends a process we started: politely first, then for good."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


class Started:
    """Started on entering a with block and stopped on leaving it, or when starting fails half-way."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
