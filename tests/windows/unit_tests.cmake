# Runs the Windows layer's and the shared layer's unit tests of one cross build under Wine, as one
# test of the suite: cmake -DBUILD=build-windows-i686 -DCTEST=ctest -P unit_tests.cmake
# A cross build that has not been made is a skip, said in a line, not a failure.
if(NOT EXISTS "${BUILD}/CTestTestfile.cmake")
    message("SKIPPED: ${BUILD} not built: `make windows` cross-builds it with its unit tests")
    return()
endif()
# Each test is a Wine program of its own: side by side, they share the Wine server that the first
# one starts, rather than each waiting about two seconds for one of its own.
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD}" --output-on-failure -j4 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the unit tests of ${BUILD} failed")
endif()
