#pragma once

#include <cstddef>
#include <string_view>

#include "cli/byte_source.h"
#include "engine/utf8.h"

namespace quarnel::cli {

/// All the bytes of an input in one block. The block grows with realloc, which moves a large
/// block by remapping its pages rather than copying them, so a large input needs little more
/// memory than its own size.
class InputBuffer {
  public:
    InputBuffer() = default;
    ~InputBuffer();
    InputBuffer(InputBuffer&& other) noexcept;
    InputBuffer& operator=(InputBuffer&& other) noexcept;
    InputBuffer(const InputBuffer&) = delete;
    InputBuffer& operator=(const InputBuffer&) = delete;

    /// Reads everything the source gives, each piece checked by `check` as it comes: at the
    /// first bad byte it stops reading, whatever would follow. Throws IoError or std::bad_alloc.
    static InputBuffer ReadAll(ByteSource& source, engine::Utf8Stream& check);

    std::string_view view() const { return {data_, size_}; }

  private:
    void reserve(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace quarnel::cli
