#pragma once

#include <span>

namespace quarnel::core {

/// The kinds of control a fader window is built from.
enum class ControlKind { Label, Slider, LineEdit, MultiLineEdit, PushButton, Picture };

/// What a control does in its window.
enum class ControlRole {
    Minimize,
    Close,
    Heading,
    Swatch,
    Slider,
    ScreenName,
    Message,
    Markup,
    FadePlain,
    FadeWavy,
    SendChat,
    SendIm,
    OpenImFader,
    Preview
};

/// How a control looks; a font of 0 points is the platform's default.
struct Look {
    const char* font = nullptr;
    double points = 0;
    bool bold = false;
    bool centred = false;
    bool whiteOnTransparent = false;
};

/// One control of a window, as data: name, kind, text, geometry in twips, tab place, look.
struct ControlLayout {
    const char* name;
    ControlKind kind;
    const char16_t* text;
    int left;
    int top;
    int width;
    int height;
    int tab;
    Look look;
    ControlRole role;
    int group = -1;     ///< colour group of a slider or swatch: 0 start, 1 middle, 2 end
    int channel = -1;   ///< of a slider: 0 red, 1 green, 2 blue
    int maxLength = 0;  ///< characters a user may type into a text box; 0 is no limit
};

/// Whether a click on the control is an action of its window: a push button's always, a
/// label's only on the marks (a swatch or a heading answers nothing).
constexpr bool AnswersClick(const ControlLayout& control) {
    return control.kind == ControlKind::PushButton ||
           (control.kind == ControlKind::Label &&
            (control.role == ControlRole::Minimize || control.role == ControlRole::Close));
}

/// One window: name, title, size in twips, background colour and its controls.
struct FormLayout {
    const char* name;
    const char16_t* title;
    int width;
    int height;
    bool greyBackground;  ///< light grey (192, 192, 192) instead of the window-face colour
    std::span<const ControlLayout> controls;
};

}  // namespace quarnel::core
