#include "core/keys.h"

#include <gtest/gtest.h>

#include <array>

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

TEST(TabOrder, FollowsTheTabPlacesAndKeepsTheTableOrderOnATie) {
    const std::array<ControlLayout, 5> controls{{
        {"third", ControlKind::PushButton, u"", 0, 0, 1, 1, 2, {}, ControlRole::FadePlain},
        {"label", ControlKind::Label, u"", 0, 0, 1, 1, 0, {}, ControlRole::Heading},
        {"first", ControlKind::LineEdit, u"", 0, 0, 1, 1, 0, {}, ControlRole::Message},
        {"fourth", ControlKind::Slider, u"", 0, 0, 1, 1, 2, {}, ControlRole::Slider},
        {"second", ControlKind::Picture, u"", 0, 0, 1, 1, 1, {}, ControlRole::Preview},
    }};
    const FormLayout layout{"Form", u"Form", 10, 10, false, controls};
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
