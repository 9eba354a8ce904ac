# Qt 6.4's Wayland platform starts EGL before it shows the first window, only to learn whether it
# may draw title bars (about 30 ms and 54 MiB; bench/README.md). platform/wayland/ answers without
# EGL, through classes QtWaylandClient installs no headers for. It is built only against the exact
# Qt and QtWaylandClient library whose declarations it repeats, and left out otherwise: Qt then
# starts EGL as before, and nothing else changes.
#
# It is a module of its own, loaded only when the program is about to run on Wayland, so that
# runs on X11 do not load QtWaylandClient at all. It sits beside the program in the build folder
# and in the program's own library folder when installed.
option(PICTURELIST_WAYLAND_SHM "On Wayland, let Qt draw title bars without starting EGL (Qt 6.4.2 only)" ON)

set(picturelist_wayland_shm_off "turned off")
if(PICTURELIST_WAYLAND_SHM)
    set(picturelist_wayland_shm_off "")
    if(NOT Qt6_VERSION VERSION_EQUAL 6.4.2)
        set(picturelist_wayland_shm_off "Qt is ${Qt6_VERSION}; the declarations are Qt 6.4.2's")
    else()
        # Only the run-time library is needed (Debian's libqt6waylandclient6, which qt6-wayland
        # brings): Qt6::WaylandClient comes with qt6-wayland-dev and libwayland-dev, and its
        # private part points at headers Debian does not ship.
        get_target_property(picturelist_qt_core Qt6::Core LOCATION)
        get_filename_component(picturelist_qt_libdir "${picturelist_qt_core}" DIRECTORY)
        find_library(PICTURELIST_QT_WAYLAND_CLIENT NAMES libQt6WaylandClient.so.6 HINTS "${picturelist_qt_libdir}")
        if(NOT PICTURELIST_QT_WAYLAND_CLIENT)
            set(picturelist_wayland_shm_off "libQt6WaylandClient.so.6 is not installed (Debian: libqt6waylandclient6)")
        else()
            file(REAL_PATH "${PICTURELIST_QT_WAYLAND_CLIENT}" picturelist_wayland_client_path)
            get_filename_component(picturelist_wayland_client_file "${picturelist_wayland_client_path}" NAME)
            if(NOT picturelist_wayland_client_file STREQUAL "libQt6WaylandClient.so.${Qt6_VERSION}")
                set(picturelist_wayland_shm_off "${picturelist_wayland_client_path} is not Qt ${Qt6_VERSION}'s")
            else()
                # The vtables the integration's classes extend, by size: 2 + 10 and 2 + 13
                # pointers. A library patched to other virtual functions fails here, not at run time.
                execute_process(COMMAND readelf --dyn-syms --wide "${picturelist_wayland_client_path}"
                    OUTPUT_VARIABLE picturelist_symbols RESULT_VARIABLE picturelist_readelf_status)
                if(NOT picturelist_readelf_status EQUAL 0
                   OR NOT picturelist_symbols MATCHES " 96 OBJECT +GLOBAL +DEFAULT +[0-9]+ _ZTVN15QtWaylandClient31QWaylandClientBufferIntegrationE\n"
                   OR NOT picturelist_symbols MATCHES " 120 OBJECT +GLOBAL +DEFAULT +[0-9]+ _ZTVN15QtWaylandClient37QWaylandClientBufferIntegrationPluginE\n")
                    set(picturelist_wayland_shm_off
                        "${picturelist_wayland_client_file}'s client-buffer classes are not laid out as Qt 6.4.2's")
                endif()
            endif()
        endif()
    endif()
endif()

if(NOT picturelist_wayland_shm_off STREQUAL "")
    message(STATUS "Wayland title bars without EGL: off (${picturelist_wayland_shm_off})")
    return()
endif()
message(STATUS "Wayland title bars without EGL: on (${picturelist_wayland_client_file})")

add_library(Picturelist::QtWaylandClient SHARED IMPORTED)
set_target_properties(Picturelist::QtWaylandClient PROPERTIES
    IMPORTED_LOCATION "${picturelist_wayland_client_path}"
    IMPORTED_SONAME "libQt6WaylandClient.so.6"
    INTERFACE_LINK_LIBRARIES Qt6::Gui)

# The integration itself, linked into the module and into its test.
qt_add_library(wayland_shm_integration OBJECT
    platform/wayland/ShmIntegration.cpp platform/wayland/ShmIntegration.h
    platform/wayland/QtWaylandClientClasses.h)
set_target_properties(wayland_shm_integration PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(wayland_shm_integration PUBLIC platform)
# QT_STATICPLUGIN makes moc write a plugin to register by hand rather than a plugin file's entry points.
target_compile_definitions(wayland_shm_integration PRIVATE QT_STATICPLUGIN
    "PICTURELIST_QT_WAYLAND_CLIENT_FILE=\"${picturelist_wayland_client_file}\"")
target_link_libraries(wayland_shm_integration PUBLIC Qt6::Core Picturelist::QtWaylandClient)

add_library(wayland_shm MODULE)
target_link_libraries(wayland_shm PRIVATE wayland_shm_integration)
set_target_properties(wayland_shm PROPERTIES
    PREFIX "" OUTPUT_NAME picturelist-wayland-shm
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
add_dependencies(picturelist wayland_shm)
# The program looks for the module beside itself, then in its library folder once installed.
include(GNUInstallDirs)
# A folder of the program's own, one level below lib/picturelist: a shared object right under a
# folder in lib/ would have the package run ldconfig for nothing.
set(picturelist_module_dir "${CMAKE_INSTALL_LIBDIR}/picturelist/modules")
file(RELATIVE_PATH picturelist_module_from_program "/${CMAKE_INSTALL_BINDIR}" "/${picturelist_module_dir}")
target_compile_definitions(platform PRIVATE
    "PICTURELIST_WAYLAND_SHM_MODULE=\"$<TARGET_FILE_NAME:wayland_shm>\""
    "PICTURELIST_WAYLAND_SHM_INSTALL_DIR=\"${picturelist_module_from_program}\"")
install(TARGETS wayland_shm LIBRARY DESTINATION "${picturelist_module_dir}")
