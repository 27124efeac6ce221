# GoogleTest for the test programs: the one installed for the target if there is one,
# else built here from its sources (Debian ships them in googletest), as for Windows and
# for 32-bit Linux, where no installed GoogleTest fits.
option(QUARNEL_GTEST_FROM_SOURCE "Build GoogleTest from its sources, never the installed one" OFF)
set(QUARNEL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")

macro(quarnel_find_gtest)
    if(NOT QUARNEL_GTEST_FROM_SOURCE)
        find_package(GTest QUIET)
    endif()
    if(NOT GTest_FOUND AND NOT TARGET gtest)
        if(NOT EXISTS ${QUARNEL_GTEST_SOURCE}/CMakeLists.txt)
            message(FATAL_ERROR "No GoogleTest for this target: install Debian's googletest "
                                "or set QUARNEL_GTEST_SOURCE to GoogleTest's sources")
        endif()
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        if(WIN32)
            set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
        endif()
        add_subdirectory(${QUARNEL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        if(NOT TARGET GTest::gtest)
            add_library(GTest::gtest ALIAS gtest)
        endif()
        if(NOT TARGET GTest::gtest_main)
            add_library(GTest::gtest_main ALIAS gtest_main)
        endif()
    endif()
endmacro()
