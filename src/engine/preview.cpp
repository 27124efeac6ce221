#include "engine/preview.h"

#include <climits>
#include <string>

#include "engine/color.h"
#include "engine/rounding.h"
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
        strip_.drawText(static_cast<int>(left), static_cast<int>(top), character);
        x_ += strip_.textWidth(character);
    }

    void applyTag(std::u16string_view tag) {
        if (tag.size() <= 4) {
            applyShortTag(tag);
        } else if (StartsWithLowered(tag, u"font color")) {
            // HexToNumber reads lower-case digits as upper case.
            strip_.setColor(TagColor(tag));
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
    bool clipped_ = false;
    SurfaceSize visible_;
    long long x_ = 0;
    long long y_ = 0;
    int shift_ = 0;
};

}  // namespace

void DrawMarkupPreview(DrawingSurface& strip, std::u16string_view text, const EventPump& pump) {
    // Most markup holds no carriage return; it is walked where it lies, not copied first.
    if (text.find(u'\r') == std::u16string_view::npos) {
        PreviewWalk(strip).run(text);
        return;
    }
    const std::u16string s = ReplaceAll(text, u"\r", kLineBreakMarker, pump);
    PreviewWalk(strip).run(s);
}

}  // namespace quarnel::engine
