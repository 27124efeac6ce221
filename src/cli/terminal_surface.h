#pragma once

#include <string>

#include "engine/drawing_surface.h"

namespace quarnel::cli {

/// A drawing surface that writes the preview as text with 24-bit colour escapes.
class TerminalSurface : public engine::DrawingSurface {
  public:
    /// A terminal has one font: of a font, only its styles are drawn.
    void setFont(const engine::Font& font) override {
        wanted_.bold = font.bold;
        wanted_.italic = font.italic;
        wanted_.underline = font.underline;
        wanted_.strike = font.strikeThrough;
    }
    void setColor(engine::PackedColor color) override { wanted_.color = color; }
    void clear() override;
    void drawText(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;

    /// The drawing so far as UTF-8, ending with a reset of the attributes and a line break.
    std::string finish();

  private:
    struct Style {
        engine::PackedColor color = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;

        friend bool operator==(const Style&, const Style&) = default;
    };

    void emitStyle();

    Style wanted_;
    Style emitted_;
    bool styled_ = false;
    int line_ = 0;
    std::string out_;
};

}  // namespace quarnel::cli
