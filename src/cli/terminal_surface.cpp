#include "cli/terminal_surface.h"

#include "engine/color.h"
#include "engine/preview.h"
#include "engine/text.h"
#include "engine/utf8.h"

namespace quarnel::cli {

namespace {

constexpr const char* kReset = "\x1b[0m";

// Control characters must not reach the terminal as they are: an escape in a
// message could otherwise drive it. They show as their visible symbols.
char16_t Printable(char16_t c) {
    if (c < 0x20) {
        return static_cast<char16_t>(0x2400 + c);
    }
    if (c == 0x7F) {
        return 0x2421;
    }
    if (c >= 0x80 && c <= 0x9F) {
        return 0xFFFD;
    }
    return c;
}

}  // namespace

void TerminalSurface::clear() {
    out_.clear();
    line_ = 0;
    styled_ = false;
}

void TerminalSurface::emitStyle() {
    if (styled_ && emitted_ == wanted_) {
        return;
    }
    const engine::Components c = engine::SplitColor(wanted_.color);
    // The strip's white background, so that dark colours read on any terminal.
    std::string sgr = "\x1b[0";
    if (wanted_.bold) {
        sgr += ";1";
    }
    if (wanted_.italic) {
        sgr += ";3";
    }
    if (wanted_.underline) {
        sgr += ";4";
    }
    if (wanted_.strike) {
        sgr += ";9";
    }
    sgr += ";48;2;255;255;255;38;2;" + std::to_string(c.red) + ";" + std::to_string(c.green) + ";" +
           std::to_string(c.blue) + "m";
    out_ += sgr;
    emitted_ = wanted_;
    styled_ = true;
}

void TerminalSurface::drawText(int, int y, std::u16string_view text) {
    const int line = engine::PreviewLine(y);
    while (line_ < line) {
        out_ += kReset;
        out_ += '\n';
        styled_ = false;
        ++line_;
    }
    emitStyle();
    std::u16string shown(text);
    if (shown.size() == 1) {
        shown[0] = Printable(shown[0]);
    }
    out_ += engine::EncodeUtf8(shown);
}

int TerminalSurface::textWidth(std::u16string_view) {
    return 1;
}

std::string TerminalSurface::finish() {
    std::string result = out_;
    result += kReset;
    result += '\n';
    return result;
}

}  // namespace quarnel::cli
