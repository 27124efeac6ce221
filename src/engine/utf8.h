#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::engine {

/// Outcome of decoding UTF-8: the text, or the offset of the first byte that is not valid.
struct Utf8Decoded {
    std::u16string text;
    std::optional<std::size_t> errorOffset;
};

/// Outcome of checking UTF-8: the number of characters, or the offset of the first bad byte.
struct Utf8Check {
    std::size_t characters = 0;
    std::optional<std::size_t> errorOffset;
};

/// Bytes of the UTF-8 sequence that starts with `first`, in valid UTF-8 (by its high half).
constexpr std::size_t Utf8SequenceLength(unsigned char first) {
    // A table of sixteen lengths by the high half, 1 1 1 1 1 1 1 1 1 1 1 1 2 2 3 4, a half-byte
    // each in one constant: a shift, not a load.
    constexpr std::uint64_t kLengths = 0x4322111111111111u;
    return static_cast<std::size_t>(kLengths >> ((first >> 4) * 4) & 0xFu);
}

/// Number of bytes at the start of `bytes` below 0x80: the length of its ASCII prefix.
std::size_t AsciiPrefix(std::string_view bytes);

/// Checks that bytes are strict UTF-8 (as DecodeUtf8 reads them) and counts the characters;
/// a character above U+FFFF counts once, as the fade counts a surrogate pair.
Utf8Check CheckUtf8(std::string_view bytes);

/// Checks UTF-8 that comes in pieces as CheckUtf8 checks it whole (the same characters, the same
/// first bad byte), so that a reader can stop at the first bad byte of input that never ends.
class Utf8Stream {
  public:
    /// Checks the next bytes; false once a bad byte has been seen (in these or before).
    bool check(std::string_view bytes);

    /// Ends the input: false where it is bad, a sequence cut short at the end among it.
    bool finish();

    /// Characters in the bytes checked so far (those of a sequence still open not among them).
    std::size_t characters() const { return characters_; }

    /// Where the first bad byte lies, counted from the first byte checked.
    std::optional<std::size_t> errorOffset() const { return error_; }

  private:
    // Checks `bytes`, which begin a character, `at` bytes into the input.
    bool checkWhole(std::string_view bytes, std::size_t at);

    char open_[4]{};  // the bytes of a sequence that the last piece cut short
    std::size_t openSize_ = 0;
    std::size_t offset_ = 0;  // bytes given before the current piece
    std::size_t characters_ = 0;
    std::optional<std::size_t> error_;
};

/// Characters in valid UTF-8, counted as CheckUtf8 counts them: the bytes that are not
/// continuations.
std::size_t CountCharacters(std::string_view validUtf8);

/// Decodes strict UTF-8 into 16-bit characters (surrogate pairs above U+FFFF).
Utf8Decoded DecodeUtf8(std::string_view bytes);

/// Encodes 16-bit characters as UTF-8; a lone surrogate half becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace quarnel::engine
