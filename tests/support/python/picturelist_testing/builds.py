"""What a test needs from a build that the test's own build does not make."""

import os


def not_built(*paths):
    """Why a test of the Windows build cannot run, in a line, where `make windows` has not made one
    of its files yet; None when every file is there. A plain CMake build makes none of them, and a
    test of something left unbuilt is a skip, not a failure."""
    absent = [path for path in paths if not os.path.exists(path)]
    if not absent:
        return None
    return f"{', '.join(absent)} not built: `make windows` builds the Windows executables and the installer"
