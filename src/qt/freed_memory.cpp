#include "qt/freed_memory.h"

// Any C library header says which library it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quarnel::qt {

void KeepFreedMemory() {
#if defined(__GLIBC__)
    // A click on "Fade It" with a long message frees megabytes (the markup and its copies)
    // at the top of the heap. By default glibc trims them off at once, or maps such blocks
    // on their own and unmaps them on free, so the next click faults every page in again:
    // some 340 faults, a third of the click under a hypervisor. Blocks up to 32 MB now come
    // from the heap, and up to 64 MB of free heap stay with the program.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace quarnel::qt
