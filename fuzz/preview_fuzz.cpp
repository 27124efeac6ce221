// Fuzzes the preview walk on arbitrary 16-bit text, with and without a visible size: the
// characters drawn are the text less its tags and line-break markers, each where the
// measured widths before it put it; with a visible size, exactly those of them that can
// be seen, in the same places.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/preview.h"
#include "engine/text.h"
#include "fuzz_check.h"

namespace {

using quarnel::engine::DrawingSurface;
using quarnel::engine::SurfaceSize;

constexpr int kMargin = 2;

class CheckingSurface : public DrawingSurface {
  public:
    explicit CheckingSurface(std::optional<SurfaceSize> visible) : visible_(visible) {}

    void setFont(const quarnel::engine::Font& font) override { FUZZ_CHECK(!font.name.empty()); }
    void setColor(quarnel::engine::PackedColor color) override {
        FUZZ_CHECK(color >= 0 && color <= 0xFFFFFF);
    }
    void clear() override {}
    void drawText(int x, int y, std::u16string_view text) override {
        FUZZ_CHECK(!text.empty() && text.size() <= 2);
        FUZZ_CHECK(text.size() == quarnel::engine::CharacterUnits(text, 0));
        const int line = quarnel::engine::PreviewLine(y);
        const int offset = y - line * quarnel::engine::kPreviewLineHeight;
        FUZZ_CHECK(offset >= -1 && offset <= 1);
        if (line != line_) {
            FUZZ_CHECK(line > line_);
            line_ = line;
            right_ = kMargin;
        }
        FUZZ_CHECK(x == right_);
        calls.push_back({x, y, std::u16string(text)});
        drawn.append(text);
    }
    int textWidth(std::u16string_view text) override {
        // Widths that differ by character, so that a walk ignoring them is caught.
        const int width = 1 + text[0] % 7;
        right_ += width;
        return width;
    }
    std::optional<SurfaceSize> visibleSize() const override { return visible_; }

    struct Call {
        int x, y;
        std::u16string text;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    std::u16string drawn;

  private:
    std::optional<SurfaceSize> visible_;
    int line_ = 0;
    int right_ = kMargin;
};

// The text less its tags and line-break markers, written out plainly: a "<" starts a tag
// only when a ">" follows it somewhere.
std::u16string Untagged(std::u16string_view text) {
    std::u16string s;
    for (const char16_t c : text) {
        if (c == u'\r') {
            s += quarnel::engine::kLineBreakMarker;
        } else {
            s += c;
        }
    }
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == u'<' && s.find(u'>', i + 1) != std::u16string::npos) {
            i = s.find(u'>', i + 1) + 1;
        } else if (s.compare(i, quarnel::engine::kLineBreakMarker.size(),
                             quarnel::engine::kLineBreakMarker) == 0) {
            i += quarnel::engine::kLineBreakMarker.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool clipped = (data[0] & 1) != 0;
    const SurfaceSize visible{data[1], data[2] / 2};
    data += 3;
    size -= 3;
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));

    CheckingSurface whole(std::nullopt);
    quarnel::engine::DrawMarkupPreview(whole, text);
    FUZZ_CHECK(whole.drawn == Untagged(text));
    if (clipped) {
        CheckingSurface seen(visible);
        quarnel::engine::DrawMarkupPreview(seen, text);
        // A character can be seen if it begins left of the edge on a line whose raised
        // characters reach above the bottom.
        std::vector<CheckingSurface::Call> expected;
        for (const auto& call : whole.calls) {
            const int top =
                quarnel::engine::PreviewLine(call.y) * quarnel::engine::kPreviewLineHeight;
            if (call.x < visible.width && top - 1 < visible.height) {
                expected.push_back(call);
            }
        }
        FUZZ_CHECK(seen.calls == expected);
    }
    return 0;
}
