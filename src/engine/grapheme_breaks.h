#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarnel::engine {

/// A code point's Grapheme_Cluster_Break property, as Unicode's data gives it.
enum class GraphemeBreak : std::uint8_t {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};

/// A code point's break property and whether it is Extended_Pictographic.
struct GraphemeClass {
    GraphemeBreak property = GraphemeBreak::Other;
    bool pictographic = false;
};

/// The class of `c` (any value; past U+10FFFF: Other).
GraphemeClass ClassOf(char32_t c);

/// For each run of 64 code points of the Basic Multilingual Plane (U+0000 to U+FFFF, 1,024
/// runs, the code point shifted right by six), whether every one of them is of class Other and
/// not pictographic: such a code point begins a cluster (but after a Prepend) and leaves the
/// rules as after any letter, so that a text of such characters needs no look at each.
const bool* PlainRuns();

/// For each byte, whether it is ASCII, a continuation, or the lead of a sequence every one of
/// whose code points lies in a plain run (PlainRuns): a text of such bytes holds no code point
/// that a look at its class could find joining a cluster (but after a Prepend).
const bool* PlainBytes();

/// Where extended grapheme clusters (the characters a reader sees, Unicode's UAX #29) begin,
/// told one code point at a time in the text's order.
class GraphemeBreaks {
  public:
    /// Whether a cluster begins at `c`, the text's next code point; the first always begins one.
    bool startsCluster(char32_t c) { return startsCluster(ClassOf(c)); }

    /// The same for a code point of class `next`.
    bool startsCluster(GraphemeClass next);

    /// As if the text so far ended in `ascii`, a character below U+0080 (each of which has a
    /// class of its own in no sequence): to skip a run of them without looking at each.
    void afterAscii(char ascii) {
        const auto c = static_cast<unsigned char>(ascii);
        begun_ = true;
        previous_ = c >= 0x20 && c != 0x7F ? GraphemeBreak::Other
                    : c == '\r'            ? GraphemeBreak::CR
                    : c == '\n'            ? GraphemeBreak::LF
                                           : GraphemeBreak::Control;
        pictographSequence_ = 0;
        regionalRun_ = 0;
    }

    /// Whether a code point of class Other would begin a cluster now (it would but after a
    /// Prepend); then afterPlain() takes one.
    bool plainStarts() const { return previous_ != GraphemeBreak::Prepend; }
    void afterPlain() { afterAscii('a'); }

    /// As if the text so far ended in the code point that ends with the byte `last`: ASCII,
    /// or (a continuation or the lead of a two-byte sequence) a code point of class Other.
    void afterPlainText(char last) {
        afterAscii(static_cast<unsigned char>(last) < 0x80 ? last : 'a');
    }

  private:
    bool begun_ = false;
    GraphemeBreak previous_ = GraphemeBreak::Other;
    // An Extended_Pictographic code point then Extend ones (1), and a ZWJ after them (2).
    std::uint8_t pictographSequence_ = 0;
    // Regional indicators in a row just before.
    std::size_t regionalRun_ = 0;
};

/// The code point of the valid UTF-8 sequence at `at`, and its length in bytes.
struct DecodedCodePoint {
    char32_t value;
    std::size_t length;
};
DecodedCodePoint DecodeCodePoint(std::string_view validUtf8, std::size_t at);

}  // namespace quarnel::engine
