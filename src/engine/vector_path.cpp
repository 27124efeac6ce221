#include "engine/vector_path.h"

#include <algorithm>

#include "engine/avx2.h"

namespace quarnel::engine {

VectorPath BestVectorPath() {
#if QUARNEL_AVX2_PATH
    // Before static constructors have run, the processor's features must be read first.
    __builtin_cpu_init();
    // Also asks whether the system saves the 256-bit registers across task switches.
    if (__builtin_cpu_supports("avx2")) {
        return VectorPath::Avx2;
    }
#endif
#if defined(__SSE2__)
    return VectorPath::Sse2;
#else
    return VectorPath::Portable;
#endif
}

VectorPath ChooseVectorPath(VectorPath path) {
    const VectorPath taken = std::min(path, BestVectorPath());
    detail::vectorPath.store(taken, std::memory_order_relaxed);
    return taken;
}

std::atomic<VectorPath> detail::vectorPath{BestVectorPath()};

}  // namespace quarnel::engine
