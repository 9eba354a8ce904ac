"""What the end-to-end, accessibility and package tests share: the real program driven on a
real display server.

processes starts, waits for and stops what the driver runs; images reads and compares what the
screen shows; xlib asks the X server directly; weston_scene reads weston's scene graph; programs
runs the program under test; screens gives it an X screen or weston to run on.
"""
