# Builds the parts without Qt for 32-bit x86 Linux, with the float flags of the 32-bit
# Windows program, so that its i686 code generation is tested on Linux. Debian's
# g++-multilib builds it; GoogleTest is built here from its sources. Where the kernel runs
# no 32-bit programs, QUARNEL_I686_EMULATOR (qemu-i386-static) runs the tests instead.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# x87 keeps floats in excess precision; the fade's single-precision rule needs SSE.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# The 64-bit GoogleTest, Qt and Google Benchmark that may be installed cannot link here.
set(QUARNEL_GTEST_FROM_SOURCE ON CACHE BOOL "" FORCE)
set(QUARNEL_GUI OFF CACHE BOOL "" FORCE)
set(QUARNEL_BENCH OFF CACHE BOOL "" FORCE)
set(QUARNEL_I686_EMULATOR "" CACHE STRING
    "Runs the 32-bit programs where the kernel cannot (qemu-i386-static); empty: natively")
if(QUARNEL_I686_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARNEL_I686_EMULATOR})
endif()
