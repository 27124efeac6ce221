#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::fade {

/// Outcome of decoding UTF-8: the text, or the offset of the first byte that is not valid.
struct Utf8Decoded {
    std::u16string text;
    std::optional<std::size_t> errorOffset;
};

/// Decodes strict UTF-8 into 16-bit characters (surrogate pairs above U+FFFF).
Utf8Decoded DecodeUtf8(std::string_view bytes);

/// Encodes 16-bit characters as UTF-8; a lone surrogate half becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace quarnel::fade
