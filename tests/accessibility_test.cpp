/*
 * Checks the name, role and value reported to assistive technology for controls of the two fader
 * windows. Each window has a table of expected rows, keyed by the control's name in its layout.
 * The test builds a form from each layout, brings it to a known state through sliders, texts and a
 * click, then looks up each row's control and compares all three answers.
 */
#include "core/accessibility.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fader_form.h"
#include "core/form_layouts.h"
#include "support/recording_actions.h"

namespace quarnel::core {
namespace {

// Lets a FaderForm be built without a real event loop: nothing is processed and no time is waited.
struct NoEvents : automation::EventPump {
    void processEvents() override {}
    void idle(std::chrono::milliseconds) override {}
};

struct Expected {
    const char* control;
    std::u16string name;
    AccessibleRole role;
    // Empty for a control that has no value to report, as the push buttons here, which differs
    // from a value that is an empty string.
    std::optional<std::u16string> value;
};

// Every control of both windows, as a screen reader is told of it: the front ends ask these.
TEST(Accessibility, EveryControlSaysWhatItIsAndWhatItHolds) {
    using R = AccessibleRole;
    const std::vector<Expected> chat = {
        {"Label5", u"Minimise", R::PushButton, {}},
        {"Label6", u"Close", R::PushButton, {}},
        {"Label1", u"Start", R::StaticText, {}},
        {"red1", u"Start colour, red", R::Slider, u"200"},
        {"green1", u"Start colour, green", R::Slider, u"0"},
        {"blue1", u"Start colour, blue", R::Slider, u"0"},
        {"color1", u"Start colour", R::Graphic, u"#C80000"},
        {"green2", u"Middle colour, green", R::Slider, u"0"},
        {"blue3", u"End colour, blue", R::Slider, u"255"},
        {"Color3", u"End colour", R::Graphic, u"#0000FF"},
        {"Text1", u"Message", R::TextBox, u"ab"},
        {"Command1", u"Fade It", R::PushButton, {}},
        {"Command4", u"IM Fader", R::PushButton, {}},
        {"Picture1", u"Preview", R::StaticText, u"ab"},
        {"Text2", u"Markup", R::TextBox, u"<Font Color=#000000>a<Font Color=#0000FF>b"},
    };
    // Control names repeat between the windows with other meanings: Label1 is "Start" above but
    // "Minimise" here, so a table holds only for its own layout.
    const std::vector<Expected> im = {
        {"Label1", u"Minimise", R::PushButton, {}},
        {"Label2", u"Close", R::PushButton, {}},
        {"Text1", u"Screen name", R::TextBox, u"Pal"},
        {"Text2", u"Message", R::TextBox, u"ab"},
        {"Command3", u"Send 2 IM", R::PushButton, {}},
        {"Text3", u"Markup", R::TextBox, u"<Font Color=#000000>a<Font Color=#0000FF>b"},
    };
    for (const auto& [layout, table] : {std::pair{&Form2Layout(), &chat}, {&Form1Layout(), &im}}) {
        testing::RecordingActions actions;
        NoEvents pump;
        FaderForm form(*layout, actions, pump);
        // The first number picks the colour and the second its channel: 200 for start red is
        // expected as "200" on red1 and as C8 in "#C80000" on color1.
        form.setSlider(0, 0, 200);
        form.setSlider(2, 2, 255);
        form.setMessage(u"ab");
        form.setScreenName(u"Pal");
        // Clicked after the message is set, as the markup rows expect a tag for each letter of
        // "ab".
        form.click(ControlRole::FadePlain);
        for (const Expected& e : *table) {
            const ControlLayout* control = nullptr;
            for (const ControlLayout& c : layout->controls) {
                control = std::string_view(c.name) == e.control ? &c : control;
            }
            // Ends the test for a name the layout lacks, before the pointer is dereferenced below;
            // the EXPECT checks let the remaining rows run.
            ASSERT_NE(control, nullptr) << e.control;
            EXPECT_EQ(AccessibleName(*control), e.name) << e.control;
            EXPECT_EQ(AccessibleRoleOf(*control), e.role) << e.control;
            EXPECT_EQ(AccessibleValue(form, *control), e.value) << e.control;
        }
    }
}

}  // namespace
}  // namespace quarnel::core
