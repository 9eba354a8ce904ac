#!/usr/bin/python3
"""A short tour of the program on a virtual screen, saved as screenshots.

    tour.py PATH_TO_PICTURELIST

Shows the program under openbox on a screen of its own, then saves three PNG pictures of the
window (with its drop-down when open) into the folder named by PICTURELIST_TOUR_DIR, or tour/ in
the current folder: as it opens, with the list open and the pointer on entry 3, and after
picking entry 3. Prints their paths, then closes the program.
"""

import os
import sys
import time

sys.dont_write_bytecode = True

from picturelist_testing.programs import Program
from picturelist_testing.screens import Screen

# The window definition's list, in client coordinates; rows of 16 pixels open right below it.
COMBO_LEFT, COMBO_TOP, COMBO_WIDTH, COMBO_HEIGHT = 117, 132, 135, 22
ROW_HEIGHT = 16
# Qt ignores a click on a row within the double-click interval after the click that opened it.
DOUBLE_CLICK_INTERVAL = 0.5


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program_path = os.path.abspath(sys.argv[1])
    if not os.access(program_path, os.X_OK):
        sys.exit(f"{program_path}: no such program; build it first (make build)")
    folder = os.path.abspath(os.environ.get("PICTURELIST_TOUR_DIR") or "tour")
    os.makedirs(folder, exist_ok=True)

    with Screen(window_manager=True) as screen, Program(program_path, screen) as program:
        program.find_window()
        program.wait_for_placement((192, 107, 544, 375))
        x, y, width, height = program.outer_geometry()

        def changed_from(before):
            screen.wait_for_screen(lambda image: image != before, what="the window to change")
            return screen.wait_for_stable_screen()

        def save(image, name):
            path = os.path.join(folder, name)
            image.crop(x, y, width, height).save(path)
            print(path)

        def painted(image):
            # A window not painted yet is one colour, or shows what was below it.
            return len(image.crop(x, y, width, height).colours()) > 16

        screen.wait_for_screen(painted, what="the window to be painted")
        opened = screen.wait_for_stable_screen()
        save(opened, "tour-1-open.png")

        field_x, field_y = program.to_screen(COMBO_LEFT + COMBO_WIDTH // 2, COMBO_TOP + COMBO_HEIGHT // 2)
        screen.click(field_x, field_y)
        clicked_at = time.monotonic()
        listed = changed_from(opened)
        # Entry 3 is the fourth row of the list, which opens right below the field.
        row_x, row_y = program.to_screen(COMBO_LEFT + 60, COMBO_TOP + COMBO_HEIGHT + 3 * ROW_HEIGHT + ROW_HEIGHT // 2)
        screen.move_pointer(row_x, row_y)
        pointed = changed_from(listed)
        save(pointed, "tour-2-list.png")

        time.sleep(max(0.0, clicked_at + DOUBLE_CLICK_INTERVAL - time.monotonic()))
        screen.xdotool("click", "1")
        save(changed_from(pointed), "tour-3-picked.png")

        program.request_close()
        status = program.wait_for_exit()
    if status != 0:
        sys.exit(f"the program ended with status {status}")


if __name__ == "__main__":
    main()
