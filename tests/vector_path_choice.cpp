// Linked into the test programs that write markup, so that CTest runs each of them on every
// path of the writers: QUARNEL_VECTOR_PATH=portable|sse2|avx2 picks one before the tests run.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/vector_path.h"

namespace {

const bool kChosen = [] {
    using quarnel::engine::VectorPath;
    const char* name = std::getenv("QUARNEL_VECTOR_PATH");
    if (name == nullptr) {
        return false;
    }
    const std::string_view wanted = name;
    const VectorPath path = wanted == "portable" ? VectorPath::Portable
                            : wanted == "sse2"   ? VectorPath::Sse2
                                                 : VectorPath::Avx2;
    if (quarnel::engine::ChooseVectorPath(path) != path) {
        std::printf("This processor lacks the %s path; the tests take the best it has.\n", name);
    }
    return true;
}();

}  // namespace
