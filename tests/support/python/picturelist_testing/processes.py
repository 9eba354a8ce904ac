"""The processes the driver starts, how it waits for them and how it stops them.

Everything the tests drive runs as a separate process: the display servers, the window manager,
the tools that point, type and look, and the program itself. Waiting is done by polling with a
deadline, never by a fixed sleep.
"""

import errno
import os
import shutil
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


def _dying_with_driver(args, env):
    """args as run by setpriv, so that the process gets SIGTERM when the driver dies, even when
    the driver is killed and cannot clean up: no X server is left behind.

    setpriv asks the kernel for the signal and then execs the command, so the driver's Popen
    holds the command's own process, whose parent is still the thread that started it. Nothing
    of Python's runs between fork and exec, as Popen's preexec_fn would: with threads about, that
    can deadlock.
    """
    # Popen raises at once for a command that is not there; behind setpriv that would only show
    # as an exit status later, so look for it where exec will.
    if shutil.which(args[0], path=os.pathsep.join(os.get_exec_path(env))) is None:
        raise FileNotFoundError(errno.ENOENT, os.strerror(errno.ENOENT), args[0])
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        raise DriveError("setpriv (util-linux) is needed to tie each process to the driver's life")
    return [setpriv, "--pdeathsig", "SIGTERM", "--", *args]


def start_process(args, **options):
    """Starts a server, window manager or program of the tests' own: in a session of its own,
    and ending with the driver."""
    return subprocess.Popen(_dying_with_driver(args, options.get("env")), start_new_session=True, **options)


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
