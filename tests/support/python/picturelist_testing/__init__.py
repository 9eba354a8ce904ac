"""What the end-to-end, accessibility and package tests share: the real program driven on a
real display server (drive)."""
