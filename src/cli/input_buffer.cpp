#include "cli/input_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quarnel::cli {

namespace {

constexpr std::size_t kFirstCapacity = 64 * 1024;

}  // namespace

InputBuffer::~InputBuffer() {
    std::free(data_);
}

InputBuffer::InputBuffer(InputBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

InputBuffer& InputBuffer::operator=(InputBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

void InputBuffer::reserve(std::size_t capacity) {
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
#if defined(__linux__)
    // A large input is read into memory the system maps in 2 MB pages where it can: a
    // thousandth of the page faults of 4 KB pages.
    constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data_) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data_) + capacity) & ~(kHuge - 1);
    if (end > begin) {
        // Only advice: the input is read the same way without it.
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
}

InputBuffer InputBuffer::ReadAll(ByteSource& source, engine::Utf8Stream& check) {
    InputBuffer input;
    // One more byte than a regular file holds, so that its end is seen without growing.
    const std::size_t hint = source.sizeHint().value_or(0);
    input.reserve(hint < kFirstCapacity ? kFirstCapacity : hint + 1);
    while (true) {
        if (input.size_ == input.capacity_) {
            if (input.capacity_ > static_cast<std::size_t>(-1) / 2) {
                throw std::bad_alloc();
            }
            input.reserve(2 * input.capacity_);
        }
        const std::size_t got =
            source.read(input.data_ + input.size_, input.capacity_ - input.size_);
        if (got == 0) {
            check.finish();
            return input;
        }
        const bool good = check.check({input.data_ + input.size_, got});
        input.size_ += got;
        if (!good) {
            return input;
        }
    }
}

}  // namespace quarnel::cli
