#include "cli/input_buffer.h"

#include <cstdlib>
#include <new>
#include <utility>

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
}

InputBuffer InputBuffer::ReadAll(ByteSource& source) {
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
            return input;
        }
        input.size_ += got;
    }
}

void InputBuffer::dropTrailingLineBreak() {
    const std::string_view bytes = view();
    if (bytes.ends_with("\r\n")) {
        size_ -= 2;
    } else if (bytes.ends_with('\n')) {
        size_ -= 1;
    }
}

}  // namespace quarnel::cli
