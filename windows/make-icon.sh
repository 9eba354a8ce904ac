#!/bin/sh
# Writes windows/picturelist.ico, the Windows executable's icon, from the program's icon
# (resources/pictures/mainicon.png): its own 32 x 32 pixels, and the 16, 24 and 48 pixel sizes
# that Windows picks for small icons and for screens of 120 to 144 dpi, resized by ImageMagick.
# Run it from anywhere after the icon changes, and commit the result.
set -eu
cd "$(dirname "$0")/.."
convert resources/pictures/mainicon.png -define icon:auto-resize=48,32,24,16 windows/picturelist.ico
