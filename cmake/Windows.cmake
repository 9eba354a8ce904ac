# The native Windows build: the layer over user32, gdi32 and comctl32, the program from the same
# src/, its definition and pictures carried as resources, and the layer's unit tests run under
# Wine. Configured through the windows-i686 and windows-x86_64 presets.

enable_language(RC)
add_compile_options(-Wall -Wextra -Wpedantic)
add_compile_definitions(UNICODE _UNICODE)
# One file that needs no DLL beyond Windows' own, the same bytes from the same sources.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp
    $<$<CONFIG:Release,MinSizeRel>:-s>)

set(PICTURELIST_WIN32_SOURCES
    platform/win32/WinApi.h
    platform/win32/core/TextConversion.cpp
    platform/win32/graphics/Bitmap.cpp platform/win32/graphics/Bitmap.h
    platform/win32/graphics/Canvas.cpp platform/win32/graphics/Canvas.h
    platform/win32/graphics/Fonts.cpp platform/win32/graphics/Fonts.h
    platform/win32/graphics/GdiHandles.h
    platform/win32/graphics/SystemColors.cpp platform/win32/graphics/SystemColors.h
    platform/win32/widgets/WindowClass.cpp platform/win32/widgets/WindowClass.h
    platform/win32/widgets/WinControl.cpp platform/win32/widgets/WinControl.h
    platform/win32/widgets/ComboBox.cpp platform/win32/widgets/ComboBox.h
    platform/win32/widgets/Controls.cpp platform/win32/widgets/Controls.h
    platform/win32/widgets/Forms.cpp platform/win32/widgets/Forms.h
    platform/win32/definition/Resources.cpp platform/win32/definition/Resources.h
    platform/win32/definition/FormLoader.cpp platform/win32/definition/FormLoader.h
    platform/win32/application/CloseKey.cpp platform/win32/application/CloseKey.h
    platform/win32/application/Application.cpp platform/win32/application/Application.h)

add_subdirectory(platform/shared)
# GCC 12 warns falsely of overlapping copies in inlined std::string concatenation (GCC bug 105329).
target_compile_options(platform_shared PRIVATE -Wno-restrict)
add_library(platform STATIC ${PICTURELIST_WIN32_SOURCES})
target_include_directories(platform PUBLIC platform/win32)
target_link_libraries(platform PUBLIC platform_shared comctl32 gdi32 user32)

# What the program carries (CMakeLists.txt lists it): the window definition as RCDATA, its
# pictures as bitmap resources, each named by its path under resources/ (Windows keeps resource
# names in capitals and looks them up without regard to case).
set(PICTURELIST_DATA_RC ${CMAKE_BINARY_DIR}/picturelist-data.rc)
set(data_rc "// Made by cmake/Windows.cmake from resources/: what the program carries.\n")
set(data_files)
foreach(name IN LISTS PICTURELIST_DEFINITIONS PICTURELIST_PICTURES)
    if(NOT name MATCHES "^[A-Za-z0-9_./-]+$")
        message(FATAL_ERROR "resources/${name}: a resource name takes letters, digits and _ . / - only")
    endif()
    if(name IN_LIST PICTURELIST_PICTURES)
        set(type BITMAP)
    else()
        set(type RCDATA)
    endif()
    string(TOUPPER "${name}" resource)
    string(APPEND data_rc "${resource} ${type} \"${CMAKE_SOURCE_DIR}/resources/${name}\"\n")
    list(APPEND data_files ${CMAKE_SOURCE_DIR}/resources/${name})
endforeach()
file(CONFIGURE OUTPUT ${PICTURELIST_DATA_RC} CONTENT "${data_rc}")
# windres reads the files itself: the object is made again when one of them changes.
set_source_files_properties(${PICTURELIST_DATA_RC} PROPERTIES OBJECT_DEPENDS "${data_files}")

# The program's window, its handlers and everything it carries, from the same src/ as on Linux.
add_library(picturelist_window STATIC src/Unit2.cpp src/Unit2.h)
target_include_directories(picturelist_window PUBLIC src)
target_link_libraries(picturelist_window PUBLIC platform)

# The icon, the version and the manifest, where the tree has them.
set(PICTURELIST_WINDOWS_RC ${CMAKE_SOURCE_DIR}/windows/picturelist.rc)
add_executable(picturelist WIN32 src/main.cpp ${PICTURELIST_DATA_RC})
if(EXISTS ${PICTURELIST_WINDOWS_RC})
    target_sources(picturelist PRIVATE ${PICTURELIST_WINDOWS_RC})
    # The version Explorer shows is the project's.
    set_source_files_properties(${PICTURELIST_WINDOWS_RC} PROPERTIES COMPILE_DEFINITIONS
        "PICTURELIST_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};PICTURELIST_VERSION_MINOR=${PROJECT_VERSION_MINOR};PICTURELIST_VERSION_PATCH=${PROJECT_VERSION_PATCH}")
endif()
target_link_libraries(picturelist PRIVATE picturelist_window)

include(CTest)
if(BUILD_TESTING)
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

    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    add_subdirectory(tests/win32)
    add_subdirectory(tests/shared)
endif()
