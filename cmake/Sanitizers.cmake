# Instrumented builds, each in a build directory of its own (see the Makefile's test-sanitize and
# fuzz targets). Both apply to every target, so that Qt's callbacks into our code and our code's
# calls into Qt are checked the same way.
option(PICTURELIST_SANITIZE
       "Build everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PICTURELIST_FUZZ "Also build the window definition loader's libFuzzer harness (clang only)"
       OFF)

if(PICTURELIST_SANITIZE OR PICTURELIST_FUZZ)
    # Undefined behaviour aborts the test that hits it instead of printing a line nobody reads.
    set(picturelist_sanitizer_flags
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${picturelist_sanitizer_flags})
    add_link_options(${picturelist_sanitizer_flags})

    # The run's options and leak suppressions go into every executable (sanitizers/defaults.cpp.in):
    # the one place they are set, for the tests, the programs they start and the fuzzer alike.
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp picturelist_suppressions
         REGEX "^leak:")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
    list(JOIN picturelist_suppressions "\\n" PICTURELIST_LSAN_SUPPRESSIONS)
    set(picturelist_sanitizer_defaults ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizers/defaults.cpp.in
                   ${picturelist_sanitizer_defaults} @ONLY)

    function(picturelist_add_sanitizer_defaults directory)
        get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                target_sources(${target} PRIVATE ${picturelist_sanitizer_defaults})
            endif()
        endforeach()
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        foreach(subdirectory IN LISTS subdirectories)
            picturelist_add_sanitizer_defaults(${subdirectory})
        endforeach()
    endfunction()
    # Once every target of the project exists.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL picturelist_add_sanitizer_defaults
                   ${CMAKE_SOURCE_DIR})
endif()

if(PICTURELIST_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PICTURELIST_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # Coverage feedback for libFuzzer from every library; only the harness links libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
