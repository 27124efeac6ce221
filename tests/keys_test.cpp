#include "core/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quarnel::core {
namespace {

TEST(SliderKeyStep, TheScrollBarKeysMoveTheValueWithOrWithoutModifiers) {
    // The value a key gives from 100 and at each end; other keys give no step.
    const struct {
        Key key;
        std::optional<int> from100, from0, from255;
    } cases[] = {
        {Key::Left, 99, 0, 254},  {Key::Up, 99, 0, 254},     {Key::Right, 101, 1, 255},
        {Key::Down, 101, 1, 255}, {Key::PageUp, 99, 0, 254}, {Key::PageDown, 101, 1, 255},
        {Key::Home, 0, 0, 0},     {Key::End, 255, 255, 255}, {Key::Insert, {}, {}, {}},
        {Key::A, {}, {}, {}},     {Key::Other, {}, {}, {}},
    };
    for (const auto& c : cases) {
        for (const bool shift : {false, true}) {
            for (const bool control : {false, true}) {
                const std::optional<SliderStep> step = SliderKeyStep({c.key, shift, control});
                const auto after = [&](int from) -> std::optional<int> {
                    return step ? std::optional(SliderValueAfter(*step, from)) : std::nullopt;
                };
                EXPECT_EQ(after(100), c.from100)
                    << static_cast<int>(c.key) << " shift " << shift << " control " << control;
                EXPECT_EQ(after(0), c.from0) << static_cast<int>(c.key);
                EXPECT_EQ(after(255), c.from255) << static_cast<int>(c.key);
            }
        }
    }
}

TEST(WheelNotches, SmallTurnsAddUpAndATurnBackStartsAnew) {
    const struct {
        std::vector<int> turns;
        std::vector<int> notches;
    } cases[] = {
        {{120, 240, -120}, {1, 2, -1}},
        {{40, 40, 40, 40}, {0, 0, 1, 0}},        // a fine wheel
        {{100, -30, 60}, {0, 0, 0}},             // back the other way: the 100 is forgotten
        {{-60, -60, 150, -10}, {0, -1, 1, 0}},   // 150 leaves 30; -10 starts anew
        {{0, 119, 1}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        WheelNotches wheel;
        std::vector<int> got;
        for (const int turn : c.turns) {
            got.push_back(wheel.turn(turn));
        }
        EXPECT_EQ(got, c.notches) << c.turns.front();
    }
}

TEST(SliderValueAfterWheel, ANotchAwayIsUpAndTowardsIsDownAStepEach) {
    const struct {
        int notches, from, expected;
    } cases[] = {
        {1, 100, 99}, {3, 100, 97}, {-1, 100, 101}, {-2, 254, 255}, {2, 1, 0}, {0, 7, 7},
        {-1000, 0, 255}, {1000, 255, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SliderValueAfterWheel(c.notches, c.from), c.expected) << c.notches << " " << c.from;
    }
}

TEST(TabOrder, FollowsTheTabPlacesAndKeepsTheTableOrderOnATie) {
    // The number before the braces is the tab place: 2, 0, 0, 2, 1.
    const std::array<ControlLayout, 5> controls{{
        {"third", ControlKind::PushButton, u"", 0, 0, 1, 1, 2, {}, ControlRole::FadePlain},
        {"label", ControlKind::Label, u"", 0, 0, 1, 1, 0, {}, ControlRole::Heading},
        {"first", ControlKind::LineEdit, u"", 0, 0, 1, 1, 0, {}, ControlRole::Message},
        {"fourth", ControlKind::Slider, u"", 0, 0, 1, 1, 2, {}, ControlRole::Slider},
        {"second", ControlKind::Picture, u"", 0, 0, 1, 1, 1, {}, ControlRole::Preview},
    }};
    const FormLayout layout{"Form", u"Form", 10, 10, false, controls};
    // The result holds indexes into controls: 1 and 2 share place 0, 4 has place 1, 0 and 3 share
    // place 2.
    EXPECT_EQ(TabOrder(layout), (std::vector<std::size_t>{1, 2, 4, 0, 3}));
    EXPECT_FALSE(TakesFocus(ControlKind::Label)) << "a label is created in order, never tabbed to";
    for (const ControlKind kind :
         {ControlKind::Slider, ControlKind::LineEdit, ControlKind::MultiLineEdit,
          ControlKind::PushButton, ControlKind::Picture}) {
        EXPECT_TRUE(TakesFocus(kind)) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace quarnel::core
