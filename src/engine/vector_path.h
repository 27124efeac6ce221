#pragma once

#include <atomic>

namespace quarnel::engine {

/// Which instructions the fade's fast writers use. Every path writes the same markup.
enum class VectorPath {
    Portable,  ///< one character at a time, in plain C++
    Sse2,      ///< four characters at a time in 128-bit registers
    Avx2,      ///< eight at a time in 256-bit registers (x86-64 only, picked at run time)
};

/// The widest path this build and processor can take.
VectorPath BestVectorPath();

/// Makes the writers take `path`, or the widest below it that can be taken here; gives the
/// path taken. The program keeps the best; tests walk every path.
VectorPath ChooseVectorPath(VectorPath path);

namespace detail {

// Read once per block of characters by the writers.
extern std::atomic<VectorPath> vectorPath;

}  // namespace detail

/// The path the writers take now.
inline VectorPath CurrentVectorPath() {
    return detail::vectorPath.load(std::memory_order_relaxed);
}

}  // namespace quarnel::engine
