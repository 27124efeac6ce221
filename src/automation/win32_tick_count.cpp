#include "automation/win32_tick_count.h"

#include <windows.h>

// GetTickCount64 came with Windows Vista, and a program that imports it does not load on
// Windows XP. The static threads library (winpthread) calls it through its import slot, so
// this file fills that slot itself: the linker then takes no import of GetTickCount64
// from KERNEL32 at all. The slot first asks KERNEL32 for the function by name and, on
// Windows XP, where there is none, counts GetTickCount's wrap-arounds instead. Every
// program that links the automation is linked with --require-defined on the slot, so
// this object is always part of it and fills the slot before the import library could.

namespace {

using TickFunction = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI ResolveTickCount64();

}  // namespace

#if defined(__i386__)
#define QUARNEL_TICK_SLOT "__imp__GetTickCount64@0"
#else
#define QUARNEL_TICK_SLOT "__imp_GetTickCount64"
#endif

extern "C" {
TickFunction quarnelTickCount64Slot __asm__(QUARNEL_TICK_SLOT) = ResolveTickCount64;
}

namespace {

// Misses a wrap only if nothing asks for the time for 49 days on end.
ULONGLONG WINAPI TickCount64FromTickCount() {
    static std::uint64_t last = 0;
    std::uint64_t seen = __atomic_load_n(&last, __ATOMIC_ACQUIRE);
    for (;;) {
        const std::uint64_t next = quarnel::automation::ExtendTickCount(seen, GetTickCount());
        if (__atomic_compare_exchange_n(&last, &seen, next, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE)) {
            return next;
        }
    }
}

ULONGLONG WINAPI ResolveTickCount64() {
    TickFunction found = TickCount64FromTickCount;
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll"); kernel != nullptr) {
        if (const FARPROC system = GetProcAddress(kernel, "GetTickCount64"); system != nullptr) {
            found = reinterpret_cast<TickFunction>(reinterpret_cast<void*>(system));
        }
    }
    __atomic_store_n(&quarnelTickCount64Slot, found, __ATOMIC_RELEASE);
    return found();
}

}  // namespace

namespace quarnel::automation {

std::uint64_t TickCount64() {
    return __atomic_load_n(&quarnelTickCount64Slot, __ATOMIC_ACQUIRE)();
}

}  // namespace quarnel::automation
