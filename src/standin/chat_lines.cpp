#include "standin/chat_lines.h"

#include <string>

#include "standin/wrapped_surface.h"

namespace quarnel::standin {

namespace {

constexpr int kMargin = 4;
constexpr engine::PackedColor kSpeakerColor = 0x808080;
constexpr engine::PackedColor kNoteColor = 0x808080;

class LineLayout {
  public:
    LineLayout(engine::DrawingSurface& surface, const ChatLayout& layout)
        : surface_(surface), layout_(layout) {}

    // The rows `line` takes, its note included.
    int rows(const ChatLine& line) { return walk(line, 0, false); }

    // Draws `line` from `top`.
    void draw(const ChatLine& line, int top) { walk(line, top, true); }

  private:
    int walk(const ChatLine& line, int top, bool drawing) {
        plain();
        int left = kMargin;
        if (!line.speaker.empty()) {
            const std::u16string speaker = line.speaker + u": ";
            surface_.setBold(true);
            surface_.setColor(kSpeakerColor);
            if (drawing) {
                surface_.drawText(left, top, speaker);
            }
            left += surface_.textWidth(speaker);
        }
        const WrappedSurface::Frame frame{left, top, layout_.size.width - left - kMargin,
                                          layout_.rowHeight, layout_.maxRows};
        WrappedSurface wrapped(surface_, frame, drawing);
        engine::DrawMarkupPreview(wrapped, line.markup);
        if (!wrapped.cut()) {
            return wrapped.rows();
        }
        if (drawing) {
            plain();
            surface_.setColor(kNoteColor);
            const std::u16string note = u"\u2026 (" + Digits(line.markup.size()) + u" characters)";
            surface_.drawText(left, top + wrapped.rows() * layout_.rowHeight, note);
        }
        return wrapped.rows() + 1;
    }

    void plain() {
        surface_.setFontName(u"Arial");
        surface_.setFontSize(10);
        surface_.setBold(false);
        surface_.setItalic(false);
        surface_.setUnderline(false);
        surface_.setStrikeThrough(false);
    }

    static std::u16string Digits(std::size_t n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }

    engine::DrawingSurface& surface_;
    const ChatLayout& layout_;
};

}  // namespace

void DrawChatLines(engine::DrawingSurface& surface, const std::vector<ChatLine>& lines,
                   const ChatLayout& layout) {
    const engine::ScaleMode savedMode = surface.scaleMode();
    surface.setScaleMode(engine::ScaleMode::Pixels);
    surface.clear();
    LineLayout lineLayout(surface, layout);
    if (layout.newestAtBottom) {
        int bottom = layout.size.height - 2;
        for (auto line = lines.rbegin(); line != lines.rend() && bottom > 0; ++line) {
            bottom -= lineLayout.rows(*line) * layout.rowHeight;
            lineLayout.draw(*line, bottom);
        }
    } else {
        int top = 2;
        for (auto line = lines.begin(); line != lines.end() && top < layout.size.height; ++line) {
            lineLayout.draw(*line, top);
            top += lineLayout.rows(*line) * layout.rowHeight;
        }
    }
    surface.setScaleMode(savedMode);
}

}  // namespace quarnel::standin
