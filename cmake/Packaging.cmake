# Installation under a prefix (cmake --install) and a Debian package of it (cpack, make package).

include(GNUInstallDirs)

install(TARGETS picturelist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The entry's name matches the desktop file name the program gives itself (TApplication), so
# window managers and docks tie the window to the entry and its icon.
install(FILES resources/picturelist.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/pictures/mainicon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME picturelist.png)

set(PICTURELIST_MAINTAINER
    "picturelist maintainers <maintainers@users.noreply.c-seed-aa64d1d3.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picturelist)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PICTURELIST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drop-down list whose entries show folder pictures")
# Debian's long description, in lines of at most 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A small desktop program with one window: a drop-down list of the entries\n"
    "0 to 9, each painted by the program with a folder picture in front of its\n"
    "text; the selected entry shows an open folder and blue text. Beside it the\n"
    "window shows the two folder pictures and a reference picture of the look\n"
    "aimed for, under a Simplified Chinese caption.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PICTURELIST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links against (Qt, the C++ runtime) name their own packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The caption is Chinese: without a CJK face its characters show as boxes. The program prefers
# a Song face and falls back on the others it knows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming | fonts-noto-cjk | fonts-droid-fallback")

include(CPack)
