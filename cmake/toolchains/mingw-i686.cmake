# Cross-building the Windows program on Debian with mingw-w64. The shipped program is built with
# the -win32 compilers: their runtime needs no threads library, whose static copy imports
# functions Windows XP lacks. GoogleTest needs std::mutex, which only the -posix compilers carry:
# the unit tests are built by a second build of the same tree with PICTURELIST_MINGW_THREADS=posix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(PICTURELIST_MINGW_THREADS win32 CACHE STRING
    "The mingw-w64 compilers' thread model: win32 for the program, posix for GoogleTest")
set_property(CACHE PICTURELIST_MINGW_THREADS PROPERTY STRINGS win32 posix)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${PICTURELIST_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${PICTURELIST_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
