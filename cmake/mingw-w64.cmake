# Cross-compiles for Windows with Debian's mingw-w64 (POSIX threads, which GoogleTest
# needs). 32-bit (i686) by default, the program the users run; QUARNEL_MINGW_ARCH=x86_64
# builds the same for 64-bit Windows, to run the tests where 32-bit Wine cannot run.
set(QUARNEL_MINGW_ARCH i686 CACHE STRING "i686 or x86_64")
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QUARNEL_MINGW_ARCH})
set(triplet ${QUARNEL_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(QUARNEL_MINGW_ARCH STREQUAL "i686")
    # x87 keeps floats in excess precision; the fade's single-precision rule needs SSE.
    set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
    set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
# Self-contained programs: no mingw runtime DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
