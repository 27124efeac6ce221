#include "engine/preview.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/rounding.h"
#include "engine/tag_writer.h"
#include "engine/text.h"

namespace quarnel::engine {

namespace {

constexpr int kMargin = 2;
constexpr double kFontSize = 10.0;

// Tags are compared after lower-casing; comparing ignoring case gives the same
// without making a lower-cased copy of every tag. `lower` is lower case.
bool StartsWithLowered(std::u16string_view text, std::u16string_view lower) {
    if (text.size() < lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (AsciiLower(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

bool EqualsLowered(std::u16string_view text, std::u16string_view lower) {
    return text.size() == lower.size() && StartsWithLowered(text, lower);
}

std::u16string_view Mid(std::u16string_view text, std::size_t from, std::size_t count) {
    return from >= text.size() ? std::u16string_view() : text.substr(from, count);
}

PackedColor TagColor(std::u16string_view tag) {
    const std::size_t hash = tag.find(u'#');
    // No "#": nothing follows it, so every component reads as 0.
    const std::u16string_view digits =
        hash == std::u16string_view::npos ? std::u16string_view() : Mid(tag, hash + 1, 6);
    const std::u16string_view last = digits.size() > 2 ? digits.substr(digits.size() - 2) : digits;
    const auto red = static_cast<std::int16_t>(RoundHalfEven(HexToNumber(Mid(digits, 0, 2))));
    const auto green = static_cast<std::int16_t>(RoundHalfEven(HexToNumber(Mid(digits, 2, 2))));
    const auto blue = static_cast<std::int16_t>(RoundHalfEven(HexToNumber(last)));
    return MakeColor(red, green, blue);
}

// A digit's value as HexToNumber reads it: lower case as upper case, anything else 0.
constexpr int DigitValue(char16_t d) {
    const char16_t upper = d >= u'a' && d <= u'z' ? static_cast<char16_t>(d - u'a' + u'A') : d;
    return HexDigitValue(std::u16string_view(&upper, 1));
}

// The markup's own colour tag, "<Font Color=#RRGGBB>", at `i` (which holds "<"): its colour,
// as the general reading of a tag gives it, and no more work than six digits. Any other
// spelling of the tag is read the general way.
std::optional<PackedColor> OwnColorTag(std::u16string_view s, std::size_t i) {
    constexpr std::u16string_view kOpening = u"Font Color=#";
    constexpr std::size_t kLength = 1 + kOpening.size() + 6 + 1;
    static_assert(kLength == kColorTagLength);
    if (s.size() - i < kLength || s[i + kLength - 1] != u'>' ||
        s.substr(i + 1, kOpening.size()) != kOpening) {
        return std::nullopt;
    }
    const std::u16string_view digits = s.substr(i + 1 + kOpening.size(), 6);
    int component[3];
    for (std::size_t k = 0; k < 3; ++k) {
        if (digits[2 * k] == u'>' || digits[2 * k + 1] == u'>') {
            return std::nullopt;  // the tag closes sooner
        }
        component[k] = 16 * DigitValue(digits[2 * k]) + DigitValue(digits[2 * k + 1]);
    }
    return MakeColor(static_cast<std::int16_t>(component[0]),
                     static_cast<std::int16_t>(component[1]),
                     static_cast<std::int16_t>(component[2]));
}

// Whether `text` holds `unit`, looked for four units to a 64-bit word.
bool Holds(std::u16string_view text, char16_t unit) {
    constexpr std::uint64_t kOnes = 0x0001000100010001u;
    constexpr std::uint64_t kHighs = 0x8000800080008000u;
    const std::uint64_t pattern = kOnes * unit;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        // A lane of x is zero where the word holds the unit.
        const std::uint64_t x = word ^ pattern;
        if (((x - kOnes) & ~x & kHighs) != 0) {
            return true;
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] == unit) {
            return true;
        }
    }
    return false;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The name of a "font face" tag: face=Name, face="Name" or face='Name'.
std::u16string_view FaceName(std::u16string_view tag) {
    std::size_t i = std::u16string_view(u"font face").size();
    while (i < tag.size() && IsSpace(tag[i])) {
        ++i;
    }
    if (i >= tag.size() || tag[i] != u'=') {
        return {};
    }
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) {
        ++i;
    }
    if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
        const char16_t quote = tag[i++];
        const std::size_t close = tag.find(quote, i);
        return tag.substr(i, close == std::u16string_view::npos ? close : close - i);
    }
    std::size_t end = i;
    while (end < tag.size() && !IsSpace(tag[end])) {
        ++end;
    }
    return tag.substr(i, end - i);
}

class PreviewWalk {
  public:
    explicit PreviewWalk(DrawingSurface& strip) : strip_(strip) {}

    void run(std::u16string_view s) {
        if (const std::optional<SurfaceSize> size = strip_.visibleSize()) {
            clipped_ = true;
            visible_ = *size;
        }

        font_.points = kFontSize;
        strip_.setFont(font_);
        strip_.setColor(0);
        strip_.clear();

        const std::size_t lastClose = s.rfind(u'>');
        const std::size_t length = s.size();
        std::size_t i = 0;
        while (i < length) {
            const char16_t c = s[i];
            if (c == u'<' && lastClose != std::u16string_view::npos && lastClose > i) {
                if (const std::optional<PackedColor> color = OwnColorTag(s, i)) {
                    color_ = *color;
                    i += kColorTagLength;
                    continue;
                }
                const std::size_t close = s.find(u'>', i + 1);
                applyTag(s.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (c == u'+' && s.substr(i, kLineBreakMarker.size()) == kLineBreakMarker) {
                y_ += kPreviewLineHeight;
                x_ = 0;
                i += kLineBreakMarker.size();
            } else {
                // Also a "<" with no ">" after it: it is drawn as typed.
                const std::size_t units = CharacterUnits(s, i);
                draw(s.substr(i, units));
                i += units;
            }
        }
        // The surface is left in the last tag's colour, as if every tag had reached it.
        if (color_ != shownColor_) {
            strip_.setColor(color_);
        }
    }

  private:
    void draw(std::u16string_view character) {
        const long long left = kMargin + x_;
        const long long top = y_ + shift_;
        // A line is skipped only when even a raised character of it would be out of sight,
        // so that a raised character on the last line stands where its line puts it.
        if (clipped_ && (left >= visible_.width || y_ - 1 >= visible_.height)) {
            return;
        }
        // Positions past what int holds are far beyond any surface.
        if (left > INT_MAX / 2 || top > INT_MAX / 2) {
            return;
        }
        // A colour reaches the surface only when a character is drawn in it: most of a long
        // message's tags colour characters past the strip's edge.
        if (color_ != shownColor_) {
            strip_.setColor(color_);
            shownColor_ = color_;
        }
        strip_.drawText(static_cast<int>(left), static_cast<int>(top), character);
        x_ += strip_.textWidth(character);
    }

    void applyTag(std::u16string_view tag) {
        if (tag.size() <= 4) {
            applyShortTag(tag);
        } else if (StartsWithLowered(tag, u"font color")) {
            // HexToNumber reads lower-case digits as upper case.
            color_ = TagColor(tag);
        } else if (StartsWithLowered(tag, u"font face")) {
            // The name keeps the case it was written in.
            const std::u16string_view name = FaceName(tag);
            if (!name.empty() && name != font_.name) {
                font_.name = name;
                strip_.setFont(font_);
            }
        }
    }

    void applyShortTag(std::u16string_view tag) {
        if (EqualsLowered(tag, u"u") || EqualsLowered(tag, u"/u")) {
            setStyle(font_.underline, tag.size() == 1);
        } else if (EqualsLowered(tag, u"s") || EqualsLowered(tag, u"/s")) {
            setStyle(font_.strikeThrough, tag.size() == 1);
        } else if (EqualsLowered(tag, u"b") || EqualsLowered(tag, u"/b")) {
            setStyle(font_.bold, tag.size() == 1);
        } else if (EqualsLowered(tag, u"i") || EqualsLowered(tag, u"/i")) {
            setStyle(font_.italic, tag.size() == 1);
        } else if (EqualsLowered(tag, u"sup")) {
            shift_ = -1;
        } else if (EqualsLowered(tag, u"sub")) {
            shift_ = 1;
        } else if (EqualsLowered(tag, u"/sup") || EqualsLowered(tag, u"/sub")) {
            shift_ = 0;
        }
    }

    void setStyle(bool& style, bool on) {
        if (style != on) {
            style = on;
            strip_.setFont(font_);
        }
    }

    DrawingSurface& strip_;
    Font font_;
    PackedColor color_ = 0;       // the last colour tag's
    PackedColor shownColor_ = 0;  // the surface's
    bool clipped_ = false;
    SurfaceSize visible_;
    long long x_ = 0;
    long long y_ = 0;
    int shift_ = 0;
};

}  // namespace

void DrawMarkupPreview(DrawingSurface& strip, std::u16string_view text, const EventPump& pump) {
    // Most markup holds no carriage return; it is walked where it lies, not copied first.
    if (!Holds(text, u'\r')) {
        PreviewWalk(strip).run(text);
        return;
    }
    const std::u16string s = ReplaceAll(text, u"\r", kLineBreakMarker, pump);
    PreviewWalk(strip).run(s);
}

}  // namespace quarnel::engine
