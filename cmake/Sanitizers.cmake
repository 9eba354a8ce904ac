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
endif()

if(PICTURELIST_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PICTURELIST_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # Coverage feedback for libFuzzer from every library; only the harness links libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
