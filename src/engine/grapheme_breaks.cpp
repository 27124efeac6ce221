/*
 * Decides where grapheme clusters begin in a run of code points. The range lists are expanded once
 * into a paged table of class bytes, from which the summaries of plain runs and plain lead bytes
 * are also drawn. A caller decodes a code point, looks up its class and passes it to
 * startsCluster, which tests it against the state left by the code points before it. That state
 * makes order matter: each code point must be passed once, in text order.
 */
#include "engine/grapheme_breaks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace quarnel::engine {

namespace {

struct BreakRange {
    char32_t first;
    char32_t last;
    GraphemeBreak property;
};

struct CodePointRange {
    char32_t first;
    char32_t last;
};

#include "engine/grapheme_ranges.inc"

constexpr char32_t kCodePoints = 0x110000;
constexpr char32_t kPage = 256;
// Shares a byte with the property, so property values must stay below 0x80.
constexpr std::uint8_t kPictographic = 0x80;

// Every code point's class in one byte (the property, and kPictographic), found through its
// page: pages that are alike are kept once, so the whole takes some 40 KB rather than 1 MB.
class ClassTable {
  public:
    ClassTable() {
        std::vector<std::uint8_t> all(kCodePoints, 0);
        for (const BreakRange& r : kBreakRanges) {
            for (char32_t c = r.first; c <= r.last; ++c) {
                all[c] = static_cast<std::uint8_t>(r.property);
            }
        }
        // Must follow the loop above, whose plain assignment would wipe the flag; the "or" here
        // keeps the property already stored.
        for (const CodePointRange& r : kPictographRanges) {
            for (char32_t c = r.first; c <= r.last; ++c) {
                all[c] |= kPictographic;
            }
        }
        for (char32_t page = 0; page < kCodePoints / kPage; ++page) {
            const std::uint8_t* bytes = all.data() + page * kPage;
            std::size_t found = 0;
            while (found < pages_.size() &&
                   !std::equal(bytes, bytes + kPage, pages_[found].begin())) {
                ++found;
            }
            if (found == pages_.size()) {
                pages_.emplace_back();
                std::copy(bytes, bytes + kPage, pages_.back().begin());
            }
            index_[page] = static_cast<std::uint16_t>(found);
        }
        // A run is plain when its 64 class bytes are all 0: neither property nor pictograph flag.
        // Only code points below 0x10000 have runs.
        for (std::size_t run = 0; run < plainRuns_.size(); ++run) {
            plainRuns_[run] = std::all_of(all.begin() + static_cast<std::ptrdiff_t>(64 * run),
                                          all.begin() + static_cast<std::ptrdiff_t>(64 * run + 64),
                                          [](std::uint8_t c) { return c == 0; });
        }
        // ASCII and continuation bytes count as plain whatever their class, so a true here does
        // not rule out an ASCII control such as CR. Leads from 0xF0 up stay false.
        for (std::size_t byte = 0; byte < 0xC0; ++byte) {
            plainBytes_[byte] = true;
        }
        // A two-byte lead names one run of 64; a three-byte lead 64 of them.
        for (std::size_t lead = 0xC2; lead < 0xE0; ++lead) {
            plainBytes_[lead] = plainRuns_[lead & 0x1Fu];
        }
        // Lead 0xE4 covers U+4000 to U+4FFF, which is runs 256 to 319; one run that isn't plain
        // makes the lead false.
        for (std::size_t lead = 0xE0; lead < 0xF0; ++lead) {
            const bool* runs = plainRuns_.data() + 64 * (lead & 0x0Fu);
            plainBytes_[lead] = std::all_of(runs, runs + 64, [](bool plain) { return plain; });
        }
    }

    std::uint8_t at(char32_t c) const { return pages_[index_[c / kPage]][c % kPage]; }

    const bool* plainRuns() const { return plainRuns_.data(); }
    const bool* plainBytes() const { return plainBytes_.data(); }

  private:
    std::array<std::uint16_t, kCodePoints / kPage> index_{};
    std::vector<std::array<std::uint8_t, kPage>> pages_;
    std::array<bool, 0x10000 / 64> plainRuns_{};
    std::array<bool, 256> plainBytes_{};
};

const ClassTable& Table() {
    // Made on first use: only a terminal's cluster-aware output asks.
    static const auto table = std::make_unique<ClassTable>();
    return *table;
}

bool IsControl(GraphemeBreak p) {
    return p == GraphemeBreak::Control || p == GraphemeBreak::CR || p == GraphemeBreak::LF;
}

// The rules that keep `next` in the cluster of the code point before it (GB3 to GB13); GB1,
// GB2 and GB999 break.
bool Joins(GraphemeBreak previous, GraphemeClass next, std::uint8_t pictographSequence,
           std::size_t regionalRun) {
    using enum GraphemeBreak;
    const GraphemeBreak p = next.property;
    if (previous == CR && p == LF) {
        return true;  // GB3
    }
    // Has to come after the CR LF test, which it would otherwise break, and before the Extend
    // test, so that a mark after a control starts its own cluster.
    if (IsControl(previous) || IsControl(p)) {
        return false;  // GB4, GB5
    }
    if (previous == L && (p == L || p == V || p == LV || p == LVT)) {
        return true;  // GB6
    }
    if ((previous == LV || previous == V) && (p == V || p == T)) {
        return true;  // GB7
    }
    if ((previous == LVT || previous == T) && p == T) {
        return true;  // GB8
    }
    if (p == Extend || p == ZWJ || p == SpacingMark || previous == Prepend) {
        return true;  // GB9, GB9a, GB9b
    }
    if (previous == ZWJ && next.pictographic && pictographSequence == 2) {
        return true;  // GB11
    }
    // GB12, GB13: regional indicators pair off, two to a flag.
    return previous == RegionalIndicator && p == RegionalIndicator && regionalRun % 2 == 1;
}

}  // namespace

GraphemeClass ClassOf(char32_t c) {
    // Values past the last code point would index outside the page index.
    if (c >= kCodePoints) {
        return {};
    }
    const std::uint8_t bits = Table().at(c);
    return {static_cast<GraphemeBreak>(bits & ~kPictographic), (bits & kPictographic) != 0};
}

// Indexed by code point / 64, for code points below 0x10000 only.
const bool* PlainRuns() {
    return Table().plainRuns();
}

const bool* PlainBytes() {
    return Table().plainBytes();
}

// Joins must see the state before `next` is added to it. The pictograph state is 1 after a
// pictograph and any Extend following it, 2 once a ZWJ follows that, else 0: pictograph, Extend,
// ZWJ, pictograph gives 1, 1, 2, and the last one joins.
bool GraphemeBreaks::startsCluster(GraphemeClass next) {
    const bool starts = !begun_ || !Joins(previous_, next, pictographSequence_, regionalRun_);
    begun_ = true;
    previous_ = next.property;
    if (next.pictographic) {
        pictographSequence_ = 1;
    } else if (pictographSequence_ == 1 && next.property == GraphemeBreak::ZWJ) {
        pictographSequence_ = 2;
    } else if (pictographSequence_ != 1 || next.property != GraphemeBreak::Extend) {
        pictographSequence_ = 0;
    }
    // Counts the regional indicators up to and including this one. Of four in a row, the second
    // and fourth find an odd count and join; the third finds 2 and starts a cluster.
    regionalRun_ = next.property == GraphemeBreak::RegionalIndicator ? regionalRun_ + 1 : 0;
    return starts;
}

// Checks nothing: `at` must be at the first byte of a character in valid UTF-8, or the reads may
// run past the end. E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC, length 3.
DecodedCodePoint DecodeCodePoint(std::string_view validUtf8, std::size_t at) {
    const auto byte = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(validUtf8[at + k]));
    };
    const char32_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    if (lead < 0xE0) {
        return {(lead & 0x1F) << 6 | (byte(1) & 0x3F), 2};
    }
    if (lead < 0xF0) {
        return {(lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F), 3};
    }
    return {(lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F),
            4};
}

}  // namespace quarnel::engine
