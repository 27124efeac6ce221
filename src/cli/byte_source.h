#pragma once

#include <cstddef>
#include <optional>

namespace quarnel::cli {

/// Where the command reads its input from.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    /// Reads up to `size` bytes into `data`; gives 0 at the end; throws IoError on failure.
    virtual std::size_t read(char* data, std::size_t size) = 0;

    /// The number of bytes still to come, where the source knows it (a regular file).
    virtual std::optional<std::size_t> sizeHint() const { return std::nullopt; }
};

}  // namespace quarnel::cli
