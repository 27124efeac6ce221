/*
 * The two fader windows are described here as constant tables, one row per control, and handed out
 * as FormLayout objects that live until the program ends. A front end builds its controls from the
 * rows, while FaderForm reads the same rows for the starting message and screen name. FaderForm
 * looks rows up by role, since names repeat between the tables with other meanings: Text2 is the
 * markup box in one and the message box in the other. Each table's tab column uses the places 0 to
 * 23 once each.
 */
#include "core/form_layouts.h"

#include <array>

namespace quarnel::core {

namespace {

using K = ControlKind;
using R = ControlRole;

// The flags are bold, centred and whiteOnTransparent, in that order: headings are bold, not
// centred, and drawn white over the window's own background.
constexpr Look kHeading{"Arial", 9.75, true, false, true};
// A change here reaches the preview strip as well as the text boxes, because both tables give
// Picture1 this look.
constexpr Look kTextBox{"Arial", 9, false, false, false};
// Sliders and swatches carry no caption, so their font stays null and their size 0, which stands
// for the platform's default.
constexpr Look kPlain{};
// Captions in Arial (on Linux its metric twin, Liberation Sans) at the size of the
// platform's dialogs: the platform's own dialog font is wider on some systems, and "Send 2
// Chat" must fit its button.
constexpr Look kButton{"Arial", 8};

// clang-format off
constexpr std::array<ControlLayout, 24> kForm2 = {{
    // name       kind            text              left  top   width height tab look                                  role
    {"Label5",   K::Label,       u"\u2013",        3720, 120,  255,  255,  21, {"Arial", 15.75, true, true, true},   R::Minimize},
    {"Label6",   K::Label,       u"\u00D7",        3960, 120,  255,  255,  22, {"Arial", 15.75, false, true, true},  R::Close},
    {"Label1",   K::Label,       u"Start",         240,  240,  495,  255,  20, kHeading,                             R::Heading},
    {"Label2",   K::Label,       u"Middle",        1560, 240,  735,  255,  12, kHeading,                             R::Heading},
    {"Label3",   K::Label,       u"End",           2880, 240,  375,  255,  11, kHeading,                             R::Heading},
    {"red1",     K::Slider,      u"",              240,  480,  735,  255,  8,  kPlain, R::Slider, 0, 0},
    {"green1",   K::Slider,      u"",              240,  720,  735,  255,  9,  kPlain, R::Slider, 0, 1},
    {"blue1",    K::Slider,      u"",              240,  960,  735,  255,  10, kPlain, R::Slider, 0, 2},
    {"color1",   K::Label,       u"",              960,  480,  495,  735,  15, kPlain, R::Swatch, 0},
    {"red2",     K::Slider,      u"",              1560, 480,  735,  255,  5,  kPlain, R::Slider, 1, 0},
    {"green2",   K::Slider,      u"",              1560, 720,  735,  255,  3,  kPlain, R::Slider, 1, 1},
    {"blue2",    K::Slider,      u"",              1560, 960,  735,  255,  4,  kPlain, R::Slider, 1, 2},
    {"color2",   K::Label,       u"",              2280, 480,  495,  735,  14, kPlain, R::Swatch, 1},
    {"red3",     K::Slider,      u"",              2880, 480,  735,  255,  0,  kPlain, R::Slider, 2, 0},
    {"green3",   K::Slider,      u"",              2880, 720,  735,  255,  1,  kPlain, R::Slider, 2, 1},
    {"blue3",    K::Slider,      u"",              2880, 960,  735,  255,  2,  kPlain, R::Slider, 2, 2},
    {"Color3",   K::Label,       u"",              3600, 480,  495,  735,  13, kPlain, R::Swatch, 2},
    {"Text1",    K::LineEdit,    u"Message",       240,  1320, 3855, 330,  7,  kTextBox,                             R::Message},
    {"Command1", K::PushButton,  u"Fade It",       240,  1800, 735,  255,  6,  kButton,                               R::FadePlain},
    {"Command2", K::PushButton,  u"Fade Wavy",     960,  1800, 1095, 255,  18, kButton,                               R::FadeWavy},
    {"Command3", K::PushButton,  u"Send 2 Chat",   2040, 1800, 1095, 255,  19, kButton,                               R::SendChat},
    {"Command4", K::PushButton,  u"IM Fader",      3120, 1800, 975,  255,  23, kButton,                               R::OpenImFader},
    {"Picture1", K::Picture,     u"",              240,  2160, 3855, 375,  17, kTextBox,                             R::Preview},
    {"Text2",    K::MultiLineEdit, u"",            240,  2520, 3855, 495,  16, kTextBox,                             R::Markup},
}};

// Labels hold tab places 0 and 1 but take no keyboard, so focus starts on Command1 at place 2,
// whereas kForm2 starts on red3. A slider row needs both group and channel: FaderForm clamps an
// index of -1 to 0, so an omitted channel would act as red. Text1 spells out -1 for both because
// the fields are positional and its limit of 16 characters comes after them. Keep the array size
// equal to the number of rows: a size too large compiles, but adds entries with a null name.
constexpr std::array<ControlLayout, 24> kForm1 = {{
    {"Label1",   K::Label,       u"\u2013",        3720, 120,  255,  255,  0,  {"Arial", 14.25, true, true, true},   R::Minimize},
    {"Label2",   K::Label,       u"\u00D7",        3960, 120,  255,  255,  1,  {"Arial", 15.75, false, true, true},  R::Close},
    {"Label3",   K::Label,       u"Start",         240,  240,  735,  255,  3,  kHeading,                             R::Heading},
    {"Label4",   K::Label,       u"Middle",        1560, 240,  735,  255,  16, kHeading,                             R::Heading},
    {"Label5",   K::Label,       u"End",           2880, 240,  615,  255,  17, kHeading,                             R::Heading},
    {"red1",     K::Slider,      u"",              240,  480,  735,  255,  6,  kPlain, R::Slider, 0, 0},
    {"green1",   K::Slider,      u"",              240,  720,  735,  255,  5,  kPlain, R::Slider, 0, 1},
    {"blue1",    K::Slider,      u"",              240,  960,  735,  255,  4,  kPlain, R::Slider, 0, 2},
    {"color1",   K::Label,       u"",              960,  480,  495,  735,  13, kPlain, R::Swatch, 0},
    {"red2",     K::Slider,      u"",              1560, 480,  735,  255,  7,  kPlain, R::Slider, 1, 0},
    {"green2",   K::Slider,      u"",              1560, 720,  735,  255,  9,  kPlain, R::Slider, 1, 1},
    {"blue2",    K::Slider,      u"",              1560, 960,  735,  255,  8,  kPlain, R::Slider, 1, 2},
    {"color2",   K::Label,       u"",              2280, 480,  495,  735,  14, kPlain, R::Swatch, 1},
    {"red3",     K::Slider,      u"",              2880, 480,  735,  255,  12, kPlain, R::Slider, 2, 0},
    {"green3",   K::Slider,      u"",              2880, 720,  735,  255,  11, kPlain, R::Slider, 2, 1},
    {"blue3",    K::Slider,      u"",              2880, 960,  735,  255,  10, kPlain, R::Slider, 2, 2},
    {"Color3",   K::Label,       u"",              3600, 480,  495,  735,  15, kPlain, R::Swatch, 2},
    {"Text1",    K::LineEdit,    u"Screename",     240,  1320, 1815, 330,  18, kTextBox, R::ScreenName, -1, -1, 16},
    {"Text2",    K::LineEdit,    u"Message",       2040, 1320, 2055, 330,  19, kTextBox,                             R::Message},
    {"Command1", K::PushButton,  u"Fade Normal",   240,  1800, 1215, 255,  2,  kButton,                               R::FadePlain},
    {"Command2", K::PushButton,  u"Fade It Wavy",  1680, 1800, 1215, 255,  20, kButton,                               R::FadeWavy},
    {"Command3", K::PushButton,  u"Send 2 IM",     3120, 1800, 975,  255,  21, kButton,                               R::SendIm},
    {"Picture1", K::Picture,     u"",              240,  2160, 3855, 375,  22, kTextBox,                             R::Preview},
    {"Text3",    K::MultiLineEdit, u"",            240,  2520, 3855, 495,  23, kTextBox,                             R::Markup},
}};
// clang-format on

}  // namespace

// The layout is built on the first call and kept until the program ends. FaderForm stores a
// reference to it, not a copy, so an object with a shorter life would leave that reference
// dangling.
const FormLayout& Form2Layout() {
    // The span points into kForm2 and takes its length from the array, so no count is repeated
    // here. The rightmost controls end at 3120 + 975 = 4095 twips, inside the width of 4320.
    static const FormLayout layout{"Form2", u"Quarnel Fader", 4320, 3225, true, kForm2};
    return layout;
}

const FormLayout& Form1Layout() {
    // This window is 15 twips taller than the chat fader, one pixel at 96 dpi, though the lowest
    // control ends at 2520 + 495 = 3015 in both. False selects the window-face colour behind the
    // white headings.
    static const FormLayout layout{"Form1", u"Quarnel IM Fader", 4320, 3240, false, kForm1};
    return layout;
}

}  // namespace quarnel::core
