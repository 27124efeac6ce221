# One INTERFACE target carries the language standard, the warnings and the
# sanitizer flags; every target of the project links it.
add_library(quarnel_options INTERFACE)
add_library(quarnel::options ALIAS quarnel_options)

# The flags below are GCC's and Clang's (MinGW is GCC).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    message(FATAL_ERROR "Quarnel Fader builds with GCC, Clang or MinGW (GCC), not with "
                        "${CMAKE_CXX_COMPILER_ID}")
endif()

target_compile_features(quarnel_options INTERFACE cxx_std_23)
set(CMAKE_CXX_EXTENSIONS OFF)

target_compile_options(quarnel_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wformat=2
    # The fade engine's arithmetic must round after every operation: no
    # fused multiply-add, whatever the target offers.
    -ffp-contract=off)
target_include_directories(quarnel_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(MINGW)
    # GCC 12 reports false overlaps in std::string's own copies (GCC bug 105651).
    target_compile_options(quarnel_options INTERFACE -Wno-restrict)
    # The Windows programs run on Windows XP SP3 and later: the headers then declare
    # nothing newer, and the structures have XP's sizes.
    target_compile_definitions(quarnel_options INTERFACE _WIN32_WINNT=0x0501 WINVER=0x0501)
endif()

# As Debian builds its packages (lintian looks for both): the C library's checked forms of the
# functions whose buffers the compiler can measure, which need the optimiser; and every symbol
# bound at start-up, so that the tables it binds can be made read-only.
if(NOT WIN32 AND NOT QUARNEL_SANITIZE AND NOT QUARNEL_FUZZ)
    target_compile_options(quarnel_options INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    target_link_options(quarnel_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

if(QUARNEL_SANITIZE)
    # Optimised a little, as the sanitizers' makers advise: the checks stay, and the tests
    # (the send explorer's thousands of schedules above all) run several times faster. A test's
    # own files (QUARNEL_TEST_FILES set on its target) are left unoptimised: they run once, so
    # what they cost is their compiling.
    target_compile_options(quarnel_options INTERFACE
        $<$<NOT:$<BOOL:$<TARGET_PROPERTY:QUARNEL_TEST_FILES>>>:-O1>
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(quarnel_options INTERFACE -fsanitize=address,undefined)
endif()

if(QUARNEL_FUZZ)
    # Coverage instrumentation for all the code, not only the fuzz targets' own files, so
    # that libFuzzer sees the branches of the engine it feeds.
    target_compile_options(quarnel_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Strict conversion warnings for code that must stay exact.
add_library(quarnel_strict INTERFACE)
target_compile_options(quarnel_strict INTERFACE -Wconversion -Wsign-conversion)
