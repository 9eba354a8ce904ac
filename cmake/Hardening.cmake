# The hardening Debian builds its own packages with: stack protector, _FORTIFY_SOURCE, format
# checks, read-only relocations bound at start-up; the compiler makes position-independent
# executables by default. The flags are asked of dpkg-buildflags, as a Debian package build asks,
# with every hardening feature on; where it does not exist nothing is added. The sanitizer and
# fuzzing builds keep their own flags, and the benchmarks' preset turns this off unless asked.
option(PICTURELIST_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)

if(NOT PICTURELIST_HARDEN OR PICTURELIST_SANITIZE OR PICTURELIST_FUZZ)
    return()
endif()
find_program(PICTURELIST_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT PICTURELIST_DPKG_BUILDFLAGS)
    message(STATUS "Hardening: off (no dpkg-buildflags)")
    return()
endif()

function(picturelist_buildflags kind result)
    # Run in the source folder: its -ffile-prefix-map writes the sources' paths as "." in what
    # the compiler records, so the build's folder leaves no trace in the program.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${PICTURELIST_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type chooses optimisation and debug information.
    list(FILTER flags EXCLUDE REGEX "^-(O|g)")
    set(${result} ${flags} PARENT_SCOPE)
endfunction()

picturelist_buildflags(CPPFLAGS picturelist_cppflags)
picturelist_buildflags(CXXFLAGS picturelist_cxxflags)
picturelist_buildflags(LDFLAGS picturelist_ldflags)
add_compile_options(${picturelist_cppflags} ${picturelist_cxxflags})
add_link_options(${picturelist_ldflags})
# The package test checks the hardening of a build that has it.
set(PICTURELIST_HARDENED ON)
message(STATUS "Hardening: ${picturelist_cppflags} ${picturelist_cxxflags} ${picturelist_ldflags}")
