#pragma once

#include <string>

#include "engine/drawing_surface.h"

namespace quarnel::cli {

/// A drawing surface that writes the preview as text with 24-bit colour escapes.
class TerminalSurface : public engine::DrawingSurface {
  public:
    engine::ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(engine::ScaleMode mode) override { mode_ = mode; }
    void setFontName(std::u16string_view) override {}
    void setFontSize(double) override {}
    void setBold(bool on) override { wanted_.bold = on; }
    void setItalic(bool on) override { wanted_.italic = on; }
    void setUnderline(bool on) override { wanted_.underline = on; }
    void setStrikeThrough(bool on) override { wanted_.strike = on; }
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

    engine::ScaleMode mode_ = engine::ScaleMode::Twips;
    Style wanted_;
    Style emitted_;
    bool styled_ = false;
    int line_ = 0;
    std::string out_;
};

}  // namespace quarnel::cli
