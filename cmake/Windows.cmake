# The native Windows build: the layer over user32, gdi32 and comctl32, the program from the same
# src/, its definition and pictures carried as resources, and the layer's unit tests run under
# Wine. Configured through the windows-i686 and windows-x86_64 presets.

enable_language(RC)
# mingw-w64's GCC 16 (Debian testing) calls std::string's move constructor out of line at -Os,
# and its static C++ runtime does not carry that member: there the build for size is built for
# speed instead, which inlines it.
if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16)
    string(REPLACE "-Os" "-O2" CMAKE_CXX_FLAGS_MINSIZEREL "${CMAKE_CXX_FLAGS_MINSIZEREL}")
endif()
add_compile_options(-Wall -Wextra -Wpedantic)
add_compile_definitions(UNICODE _UNICODE)
# One file that needs no DLL beyond Windows' own, the same bytes from the same sources.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp
    $<$<CONFIG:Release,MinSizeRel>:-s>)
# Each function and datum in a section of its own, so that the link drops what nothing calls.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
# Sections at whole pages in the file, as in memory: Wine then maps the image from the file,
# shared, rather than reading it into the process's private memory (0.6 to 0.7 MiB less for the
# program, measured with bench/windows_bench.py); the file grows by the padding, about 25 KiB.
add_link_options(-Wl,--file-alignment,4096)

add_subdirectory(platform/shared)
add_subdirectory(platform/win32)

# The program's window, its handlers and everything it carries, from the same src/ as on Linux.
add_library(picturelist_window STATIC src/Unit2.cpp src/Unit2.h)
# Compiled against the declarations alone: the layer is linked, never included.
target_include_directories(picturelist_window PUBLIC src)
target_link_libraries(picturelist_window PUBLIC platform_declarations $<LINK_ONLY:platform>)

# The build of the unit tests alone (see below) leaves the program out.
option(PICTURELIST_UNIT_TESTS_ONLY "Build only the Windows layer's unit tests" OFF)
if(NOT PICTURELIST_UNIT_TESTS_ONLY)
    # The icon, the version and the manifest, where the tree has them.
    set(PICTURELIST_WINDOWS_RC ${CMAKE_SOURCE_DIR}/windows/picturelist.rc)
    add_executable(picturelist WIN32 src/main.cpp)
    if(EXISTS ${PICTURELIST_WINDOWS_RC})
        target_sources(picturelist PRIVATE ${PICTURELIST_WINDOWS_RC})
        # The version Explorer shows is the project's.
        set_source_files_properties(${PICTURELIST_WINDOWS_RC} PROPERTIES COMPILE_DEFINITIONS
            "PICTURELIST_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};PICTURELIST_VERSION_MINOR=${PROJECT_VERSION_MINOR};PICTURELIST_VERSION_PATCH=${PROJECT_VERSION_PATCH}")
        # windres reads the icon and the manifest itself: made again when either changes.
        set_property(SOURCE ${PICTURELIST_WINDOWS_RC} APPEND PROPERTY OBJECT_DEPENDS
            ${CMAKE_SOURCE_DIR}/windows/picturelist.ico ${CMAKE_SOURCE_DIR}/windows/picturelist.manifest)
    endif()
    target_link_libraries(picturelist PRIVATE picturelist_window platform_carried)
    # The terminate handler without the demangler (windows/NoDemangler.cpp); and a map of what
    # the link took from where, beside the executable, to see where its bytes go.
    target_sources(picturelist PRIVATE windows/NoDemangler.cpp)
    target_link_options(picturelist PRIVATE -Wl,--wrap=__cxa_demangle
        -Wl,-Map=$<TARGET_FILE_DIR:picturelist>/picturelist.map)

    # The Windows benchmarks' anchor (bench/README.md): the same window as a plain Win32
    # program, with the same flags.
    add_executable(plain_win32 WIN32 bench/plain_win32.cpp bench/plain_win32.rc)
    set_source_files_properties(bench/plain_win32.rc PROPERTIES
        INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/resources/pictures)
    target_link_libraries(plain_win32 PRIVATE comctl32 gdi32 user32)
    set_target_properties(plain_win32 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()


include(CTest)
# GoogleTest is built and tested with the -posix compilers' runtime: GCC 12's -win32 one lacks
# std::mutex, and newer -win32 ones link GoogleTest's tests only in part. The unit tests come from a
# second build of this tree with the -posix compilers, made inside this one, whose tests CTest runs
# from here. The program shipped stays the -win32 one.
if(BUILD_TESTING AND NOT PICTURELIST_MINGW_THREADS STREQUAL "posix")
    include(ExternalProject)
    set(tests_build ${CMAKE_BINARY_DIR}/tests-posix)
    ExternalProject_Add(windows_unit_tests
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${tests_build}
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DPICTURELIST_MINGW_THREADS=posix
            -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DPICTURELIST_UNIT_TESTS_ONLY=ON
            -DPICTURELIST_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        USES_TERMINAL_BUILD ON)
    file(WRITE ${CMAKE_BINARY_DIR}/unit-tests.cmake "subdirs(\"${tests_build}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/unit-tests.cmake)
elseif(BUILD_TESTING)
    # Wine runs the tests, in a prefix of the build's own so that nothing of the user's is touched.
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
        find_program(PICTURELIST_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    else()
        find_program(PICTURELIST_WINE NAMES wine)
    endif()
    set(PICTURELIST_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
        "The Wine prefix the unit tests run in; made on the first run")
    if(PICTURELIST_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR
            ${CMAKE_COMMAND} -E env WINEPREFIX=${PICTURELIST_WINEPREFIX} WINEDEBUG=-all
            WINEDLLOVERRIDES=mscoree,mshtml= ${PICTURELIST_WINE})
    else()
        message(STATUS "Wine not found: the Windows unit tests are built, and listed as skipped")
    endif()

    # Where Wine is missing a test stays in the list, skipped with the reason, so that a run
    # says what it left out rather than finding nothing to run.
    function(picturelist_windows_test_skipped name)
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
            "Wine not found: ${name} is built but not run")
        set_tests_properties(${name} PROPERTIES LABELS unit SKIP_REGULAR_EXPRESSION "Wine not found")
    endfunction()

    # GoogleTest's sources, as Debian's googletest package installs them under the system's prefix.
    find_path(PICTURELIST_GOOGLETEST_SOURCE NAMES googletest/CMakeLists.txt PATH_SUFFIXES src/googletest
        NO_CMAKE_FIND_ROOT_PATH DOC "GoogleTest's source tree, built here for the unit tests")
    if(NOT PICTURELIST_GOOGLETEST_SOURCE)
        message(FATAL_ERROR "GoogleTest's sources are missing (scripts/install-windows-deps.sh installs them); "
            "or give their folder as PICTURELIST_GOOGLETEST_SOURCE")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${PICTURELIST_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    add_subdirectory(tests/win32)
    add_subdirectory(tests/shared)
endif()
