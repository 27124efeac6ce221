/*
 * Checks which step a key gives a slider, and the order in which Tab visits a form's controls.
 * Each test runs a small table through one function of core/keys.h and keeps no state between
 * cases.
 */
#include "core/keys.h"

#include <gtest/gtest.h>

#include <array>

namespace quarnel::core {
namespace {

TEST(SliderKeyStep, TheScrollBarKeysWithOrWithoutModifiers) {
    // Up and Page Up lead towards the minimum, as on a scroll bar. A key that does not move the
    // slider gives nullopt.
    const struct {
        Key key;
        std::optional<SliderStep> step;
    } cases[] = {
        {Key::Left, SliderStep::Down},       {Key::Up, SliderStep::Down},
        {Key::Right, SliderStep::Up},        {Key::Down, SliderStep::Up},
        {Key::PageUp, SliderStep::PageDown}, {Key::PageDown, SliderStep::PageUp},
        {Key::Home, SliderStep::ToMinimum},  {Key::End, SliderStep::ToMaximum},
        {Key::Insert, std::nullopt},         {Key::A, std::nullopt},
        {Key::Other, std::nullopt},
    };
    // Each key is tried with all four mixes of Shift and Control, and the step must stay the same.
    for (const auto& c : cases) {
        for (const bool shift : {false, true}) {
            for (const bool control : {false, true}) {
                EXPECT_EQ(SliderKeyStep({c.key, shift, control}), c.step)
                    << static_cast<int>(c.key) << " shift " << shift << " control " << control;
            }
        }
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
