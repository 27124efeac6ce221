#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/drawing_surface.h"

namespace quarnel::testing {

/// A drawing surface that records every character drawn, with its place and style.
class RecordingSurface : public engine::DrawingSurface {
  public:
    struct Drawn {
        int x;
        int y;
        std::u16string text;
        engine::PackedColor color;
        bool bold;
        bool italic;
        bool underline;
        bool strike;
        std::u16string font;
    };

    /// Every UTF-16 unit is this many pixels wide, or twice that when listed in wideChars.
    int charWidth = 6;
    std::u16string wideChars = u"mw";
    std::optional<engine::SurfaceSize> size;

    std::u16string font = u"MS Sans Serif";
    double points = 8.25;
    bool bold = false, italic = false, underline = false, strike = false;
    engine::PackedColor color = 0x123456;
    int clears = 0;
    int measured = 0;
    int fontsSet = 0;
    std::vector<Drawn> drawn;

    void setFont(const engine::Font& f) override {
        ++fontsSet;
        font = f.name;
        points = f.points;
        bold = f.bold;
        italic = f.italic;
        underline = f.underline;
        strike = f.strikeThrough;
    }
    void setColor(engine::PackedColor c) override { color = c; }
    void clear() override {
        ++clears;
        drawn.clear();
    }
    void drawText(int x, int y, std::u16string_view text) override {
        drawn.push_back({x, y, std::u16string(text), color, bold, italic, underline, strike, font});
    }
    int textWidth(std::u16string_view text) override {
        ++measured;
        int width = 0;
        for (const char16_t c : text) {
            width += wideChars.find(c) != std::u16string::npos ? 2 * charWidth : charWidth;
        }
        return width;
    }
    std::optional<engine::SurfaceSize> visibleSize() const override { return size; }

    /// The drawn characters joined.
    std::u16string text() const {
        std::u16string all;
        for (const auto& d : drawn) {
            all += d.text;
        }
        return all;
    }
};

}  // namespace quarnel::testing
