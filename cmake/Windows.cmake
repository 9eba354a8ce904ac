# The native Windows build: the layer over user32, gdi32, comctl32 and msimg32, the program from
# the same src/, its definition and pictures carried as resources, and the layer's unit tests
# run under Wine. Configured through the windows-i686 and windows-x86_64 presets.

enable_language(RC)
add_compile_options(-Wall -Wextra -Wpedantic)
add_compile_definitions(UNICODE _UNICODE)
# One file that needs no DLL beyond Windows' own, the same bytes from the same sources.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)

set(PICTURELIST_WIN32_SOURCES
    platform/win32/WinApi.h
    platform/win32/core/Dispatch.cpp platform/win32/core/Dispatch.h
    platform/win32/core/Events.h
    platform/win32/core/Exception.h
    platform/win32/core/Object.h
    platform/win32/core/String.cpp platform/win32/core/String.h
    platform/win32/core/ValueTypes.h
    platform/win32/graphics/Bitmap.cpp platform/win32/graphics/Bitmap.h
    platform/win32/graphics/Canvas.cpp platform/win32/graphics/Canvas.h
    platform/win32/graphics/Fonts.cpp platform/win32/graphics/Fonts.h
    platform/win32/graphics/GdiHandles.h
    platform/win32/graphics/SystemColors.cpp platform/win32/graphics/SystemColors.h
    platform/win32/widgets/WindowClass.cpp platform/win32/widgets/WindowClass.h
    platform/win32/widgets/WinControl.cpp platform/win32/widgets/WinControl.h
    platform/win32/widgets/Strings.h
    platform/win32/widgets/ComboBox.cpp platform/win32/widgets/ComboBox.h
    platform/win32/widgets/Controls.cpp platform/win32/widgets/Controls.h
    platform/win32/widgets/Forms.cpp platform/win32/widgets/Forms.h
    platform/win32/definition/FormLoader.h
    platform/win32/application/Application.cpp platform/win32/application/Application.h)

add_library(platform STATIC ${PICTURELIST_WIN32_SOURCES})
target_include_directories(platform PUBLIC platform/win32)
target_link_libraries(platform PUBLIC comctl32 msimg32 gdi32 user32)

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
        message(STATUS "Wine not found: the Windows unit tests are built but not run")
    endif()

    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    add_subdirectory(tests/win32)
endif()
