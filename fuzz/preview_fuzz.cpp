// Fuzzes the preview walk on arbitrary 16-bit text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fade/preview.h"

namespace {

class CheckingSurface : public quarnel::fade::DrawingSurface {
  public:
    quarnel::fade::ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(quarnel::fade::ScaleMode mode) override { mode_ = mode; }
    void setFontName(std::u16string_view name) override {
        if (name.empty()) {
            std::abort();
        }
    }
    void setFontSize(double) override {}
    void setBold(bool) override {}
    void setItalic(bool) override {}
    void setUnderline(bool) override {}
    void setStrikeThrough(bool) override {}
    void setColor(quarnel::fade::PackedColor color) override {
        if (color < 0 || color > 0xFFFFFF) {
            std::abort();
        }
    }
    void clear() override {}
    void drawText(int x, int y, std::u16string_view text) override {
        if (x < 2 || y < -1 || text.empty() || text.size() > 2) {
            std::abort();
        }
    }
    int textWidth(std::u16string_view) override { return 5; }

  private:
    quarnel::fade::ScaleMode mode_ = quarnel::fade::ScaleMode::Twips;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    CheckingSurface surface;
    quarnel::fade::DrawMarkupPreview(surface, text);
    if (surface.scaleMode() != quarnel::fade::ScaleMode::Twips) {
        std::abort();
    }
    return 0;
}
