#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quarnel::cli {

/// Where the command reads its input from.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    /// Reads up to `size` bytes into `data`, what has come so far (at least one byte, waiting
    /// for it where none has); gives 0 at the end; throws IoError on failure.
    virtual std::size_t read(char* data, std::size_t size) = 0;

    /// The number of bytes still to come, where the source knows it (a regular file).
    virtual std::optional<std::size_t> sizeHint() const { return std::nullopt; }

    /// All the bytes still to come at once, where the source can show them without reading
    /// them (a regular file, mapped into memory); the view lasts as long as the source.
    virtual std::optional<std::string_view> mapAll() { return std::nullopt; }
};

}  // namespace quarnel::cli
