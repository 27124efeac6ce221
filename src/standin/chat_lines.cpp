/*
 * Runs the engine's preview walk twice for each chat line it shows, once to count the wrapped rows
 * and once to draw them at their final place. Knowing the height beforehand lets a room's log be
 * stacked upwards from the newest line. The second pass is given the first one's measurements, so
 * a LaidOutLine must be measured, as its constructor does, before draw is called.
 */
#include "standin/chat_lines.h"

#include <string>

#include "standin/wrapped_surface.h"

namespace quarnel::standin {

namespace {

constexpr int kMargin = 4;
constexpr engine::PackedColor kSpeakerColor = 0x808080;
constexpr engine::PackedColor kNoteColor = 0x808080;

std::u16string Digits(std::size_t n) {
    const std::string digits = std::to_string(n);
    // Widening each char on its own is enough, as decimal digits are ASCII.
    return std::u16string(digits.begin(), digits.end());
}

// One chat line on a surface: measured first, then drawn where its rows go.
class LaidOutLine {
  public:
    LaidOutLine(engine::DrawingSurface& surface, const ChatLayout& layout, const ChatLine& line)
        : surface_(surface),
          line_(line),
          speakerWidth_(speaker(false, 0)),
          measured_(surface, frame(layout, 0)) {
        engine::DrawMarkupPreview(measured_, line.markup);
    }

    // The rows the line takes, its note included.
    int rows() const { return measured_.rows() + (measured_.cut() ? 1 : 0); }

    void draw(const ChatLayout& layout, int top) {
        speaker(true, top);
        WrappedSurface drawn(surface_, frame(layout, top), measured_);
        engine::DrawMarkupPreview(drawn, line_.markup);
        if (measured_.cut()) {
            // The walk may leave any font and colour set on the surface, so the note sets its own.
            Plain(surface_);
            surface_.setColor(kNoteColor);
            surface_.drawText(kMargin + speakerWidth_, top + measured_.rows() * layout.rowHeight,
                              u"\u2026 (" + Digits(line_.markup.size()) + u" characters)");
        }
    }

  private:
    static void Plain(engine::DrawingSurface& surface, bool bold = false) {
        engine::Font font;
        font.points = 10;
        font.bold = bold;
        surface.setFont(font);
    }

    // "Name: " in grey bold, drawn or not; its width.
    int speaker(bool drawing, int top) {
        // The font must be set before textWidth, as bold and plain text can differ in width. An
        // empty speaker takes no width at all.
        Plain(surface_, !line_.speaker.empty());
        if (line_.speaker.empty()) {
            return 0;
        }
        const std::u16string said = line_.speaker + u": ";
        surface_.setColor(kSpeakerColor);
        if (drawing) {
            surface_.drawText(kMargin, top, said);
        }
        return surface_.textWidth(said);
    }

    WrappedSurface::Frame frame(const ChatLayout& layout, int top) const {
        // Text starts after the speaker and keeps a margin at the right: in a width of 300 with a
        // speaker of 50, left is 54 and 242 pixels remain.
        const int left = kMargin + speakerWidth_;
        return {left, top, layout.size.width - left - kMargin, layout.rowHeight, layout.maxRows};
    }

    // Members are initialised in this order: speakerWidth_ needs the surface and the line, and the
    // frame of measured_ needs speakerWidth_. Reordering them would read values not yet set.
    engine::DrawingSurface& surface_;
    const ChatLine& line_;
    int speakerWidth_;
    WrappedSurface measured_;
};

}  // namespace

void DrawChatLines(engine::DrawingSurface& surface, const std::vector<ChatLine>& lines,
                   const ChatLayout& layout) {
    surface.clear();
    if (layout.newestAtBottom) {
        int bottom = layout.size.height - 2;
        // With a height of 200 and rows of 16, a newest line of one row starts at 182 and an older
        // one of three rows at 134. The last line drawn may start above the top edge and show only
        // its lower rows.
        for (auto line = lines.rbegin(); line != lines.rend() && bottom > 0; ++line) {
            LaidOutLine laidOut(surface, layout, *line);
            bottom -= laidOut.rows() * layout.rowHeight;
            laidOut.draw(layout, bottom);
        }
    } else {
        int top = 2;
        // A line that starts inside the surface is drawn even when its rows run past the bottom.
        for (auto line = lines.begin(); line != lines.end() && top < layout.size.height; ++line) {
            LaidOutLine laidOut(surface, layout, *line);
            laidOut.draw(layout, top);
            top += laidOut.rows() * layout.rowHeight;
        }
    }
}

}  // namespace quarnel::standin
