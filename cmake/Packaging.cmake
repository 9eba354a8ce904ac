# Installation under a prefix (cmake --install) and a Debian package of it (cpack, make package).

include(GNUInstallDirs)

install(TARGETS picturelist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The entry's name matches the desktop file name the program gives itself (TApplication), so
# window managers and docks tie the window to the entry and its icon.
install(FILES resources/picturelist.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres list the program from its AppStream description, found beside the entry.
install(FILES resources/picturelist.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/pictures/mainicon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME picturelist.png)

set(PICTURELIST_MAINTAINER
    "picturelist maintainers <maintainers@users.noreply.c-seed-aa64d1d3.example>"
    CACHE STRING "Maintainer named in the Debian package")

# What Debian asks of every package: a copyright file and a changelog in the package's doc folder,
# and a manual page for each program; the latter two compressed as Debian compresses them (gzip
# at its best ratio, without name or date, so the same text gives the same file).
configure_file(resources/debian/changelog.in debian/changelog @ONLY)
function(picturelist_gzip input output)
    execute_process(COMMAND gzip -9 -n -c ${input} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
picturelist_gzip(${PROJECT_BINARY_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
picturelist_gzip(${PROJECT_SOURCE_DIR}/resources/picturelist.1 ${PROJECT_BINARY_DIR}/debian/picturelist.1.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS resources/picturelist.1)
install(FILES resources/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/debian/picturelist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
# Qt's Wayland plugin lets the program run natively in a Wayland session; without it the program
# needs Xwayland there, and without that too it cannot start at all.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-arphic-uming | fonts-noto-cjk | fonts-droid-fallback, qt6-wayland")

include(CPack)
