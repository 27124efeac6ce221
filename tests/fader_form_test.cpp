#include "core/fader_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/form_layouts.h"
#include "engine/gradient.h"
#include "standin/windows1252.h"
#include "support/fake_view.h"
#include "support/recording_actions.h"

namespace quarnel::core {
namespace {

using testing::FakeView;

using testing::RecordingActions;

// Neither delivers events nor sleeps, so a wait that goes through this pump costs the tests no
// time.
struct NoEvents : automation::EventPump {
    void processEvents() override {}
    void idle(std::chrono::milliseconds) override {}
};

// A form with its window; the window outlives the form, which hands it back when it goes.
struct Shown {
    explicit Shown(const FormLayout& layout)
        : view(layout), form(std::make_shared<FaderForm>(layout, actions, pump)) {
        form->attach(&view);
    }
    // The form's initialiser takes actions and pump, so both must be declared above it; members
    // are built in this order and destroyed in reverse.
    RecordingActions actions;
    NoEvents pump;
    FakeView view;
    std::shared_ptr<FaderForm> form;
};

TEST(FaderForm, StartsAsTabled) {
    Shown chat(Form2Layout());
    EXPECT_EQ(chat.form->message(), u"Message");
    // Form2 has no screen-name box, so its name reads as empty, while Form1 starts with a text in
    // it.
    EXPECT_EQ(chat.form->screenName(), u"");
    EXPECT_EQ(chat.form->markup(), u"");
    Shown im(Form1Layout());
    EXPECT_EQ(im.form->message(), u"Message");
    EXPECT_EQ(im.form->screenName(), u"Screename");
    for (int group = 0; group < 3; ++group) {
        EXPECT_EQ(im.form->swatch(group), 0);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(im.form->slider(group, channel), 0);
        }
    }
}

TEST(FaderForm, SlidersPackTheirGroupsSwatchAsTheWindowSystemDoes) {
    // A packed colour is red + 256 * green + 65536 * blue, so red 1, green 2, blue 3 give 1 + 512
    // + 196608 = 197121.
    const struct {
        int red, green, blue;
        engine::PackedColor packed;
    } cases[] = {
        {255, 0, 0, 255},
        {0, 255, 0, 65280},
        {0, 0, 255, 16711680},
        {255, 255, 255, 16777215},
        {1, 2, 3, 1 + 2 * 256 + 3 * 65536},
    };
    for (const auto& c : cases) {
        Shown w(Form2Layout());
        w.form->setSlider(1, 0, c.red);
        w.form->setSlider(1, 1, c.green);
        w.form->setSlider(1, 2, c.blue);
        EXPECT_EQ(w.form->swatch(1), c.packed);
        EXPECT_EQ(w.view.swatches[1], c.packed) << "the window shows it";
        EXPECT_EQ(w.form->swatch(0), 0) << "other groups stay black";
        EXPECT_EQ(w.form->swatch(2), 0);
    }
}

TEST(FaderForm, FadeButtonsFillTheMarkupBoxAndDrawThePreview) {
    Shown w(Form1Layout());
    w.form->setScreenName(u"not faded");
    w.form->setMessage(u"ab");
    // Blue of the third group: 255 * 65536 = 16711680 packed, which the markup writes in
    // red-green-blue order as #0000FF. With two letters, the last one, b, takes this third colour.
    w.form->setSlider(2, 2, 255);
    w.form->click(ControlRole::FadeWavy);
    const std::u16string wavy = u"<Font Color=#000000><sup>a<Font Color=#0000FF></sup>b";
    EXPECT_EQ(w.form->markup(), wavy);
    EXPECT_EQ(w.view.markup, wavy);
    // Stops the test here if the count is wrong, since the next lines index the second piece.
    ASSERT_EQ(w.view.preview.drawn.size(), 2u);
    EXPECT_EQ(w.view.preview.drawn[1].text, u"b");
    EXPECT_EQ(w.view.preview.drawn[1].color, 16711680);
    EXPECT_EQ(w.view.previews, 1);

    // Twice gives the same, not twice as much; an empty message empties box and strip.
    w.form->click(ControlRole::FadePlain);
    w.form->click(ControlRole::FadePlain);
    EXPECT_EQ(w.form->markup(), engine::FadeThreeColors(0, 0, 16711680, u"ab", false));
    w.form->setMessage(u"");
    w.form->click(ControlRole::FadePlain);
    EXPECT_EQ(w.view.markup, u"");
    EXPECT_TRUE(w.view.preview.drawn.empty());
    // One wavy fade, two plain ones and the empty one: a fade with nothing to draw still tells the
    // view that the preview was drawn.
    EXPECT_EQ(w.view.previews, 4);
}

// The room gets the markup in the client's code page: the preview draws that, and its tip
// names what will not arrive; the markup box keeps the markup for copying elsewhere.
TEST(FaderForm, ThePreviewShowsWhatTheClientsCodePageCarries) {
    Shown w(Form2Layout());
    w.actions.codePage = [](std::u16string_view text) {
        return standin::FromWindows1252(standin::ToWindows1252(text));
    };
    const std::u16string message = u"Hi \u2192 \u4E2D \U0001F600 \u00E9 \u4E2D\u20AC";
    w.form->setMessage(message);
    w.form->click(ControlRole::FadePlain);
    EXPECT_EQ(w.view.markup, engine::FadeThreeColors(0, 0, 0, message, false));
    std::u16string drawn;
    for (const auto& d : w.view.preview.drawn) {
        drawn += d.text;
    }
    EXPECT_EQ(drawn, u"Hi ? ? ? \u00E9 ?\u20AC");
    EXPECT_EQ(w.form->previewText(), drawn);
    EXPECT_EQ(w.form->previewTip(),
              u"Will not reach the room as typed: \u2192 \u4E2D \U0001F600");

    // A message the code page holds whole has no tip.
    w.form->setMessage(u"caf\u00E9 \u20AC5");
    w.form->click(ControlRole::FadeWavy);
    EXPECT_EQ(w.form->previewText(), u"caf\u00E9 \u20AC5");
    EXPECT_EQ(w.form->previewTip(), u"");
}

// A click previews a message with a line break letting events through, and one of them is a
// second click: the second fades into memory of its own, and the first preview still draws
// the first markup.
TEST(FaderForm, AClickDuringAPreviewLeavesThePreviewItsOwnMarkup) {
    struct ClickOnce : automation::EventPump {
        std::function<void()> then;
        void processEvents() override {
            if (then) {
                const std::function<void()> click = std::move(then);
                then = nullptr;
                click();
            }
        }
        void idle(std::chrono::milliseconds) override {}
    };
    RecordingActions actions;
    ClickOnce pump;
    FakeView view(Form2Layout());
    const auto form = std::make_shared<FaderForm>(Form2Layout(), actions, pump);
    form->attach(&view);
    form->setSlider(2, 2, 255);
    form->setMessage(u"a\rb");
    // As long as the first: the same memory would do for it.
    pump.then = [&] {
        form->setMessage(u"x\ry");
        form->click(ControlRole::FadePlain);
    };
    form->click(ControlRole::FadePlain);
    const std::u16string second = engine::FadeThreeColors(0, 0, 16711680, u"x\ry", false);
    EXPECT_EQ(form->markup(), second);
    EXPECT_EQ(view.markup, second);
    ASSERT_EQ(view.preview.drawn.size(), 2u);
    EXPECT_EQ(view.preview.drawn[0].text, u"a");
    EXPECT_EQ(view.preview.drawn[1].text, u"b");
    EXPECT_EQ(view.previews, 2);
}

TEST(FaderForm, ButtonsAskTheProgramWithTheMarkup) {
    Shown chat(Form2Layout());
    // Sent before any fade, so the line is empty even though the message already reads Message:
    // what goes out is the markup, not the message.
    chat.form->click(ControlRole::SendChat);
    chat.form->click(ControlRole::FadePlain);
    chat.form->click(ControlRole::SendChat);
    chat.form->click(ControlRole::OpenImFader);
    EXPECT_EQ(chat.actions.chat, (std::vector<std::u16string>{
                                     u"", engine::FadeThreeColors(0, 0, 0, u"Message", false)}))
        << "an empty box sends an empty line";
    EXPECT_EQ(chat.actions.imFaders, 1);

    Shown im(Form1Layout());
    im.form->setScreenName(u"Pal");
    im.form->click(ControlRole::FadePlain);
    im.form->click(ControlRole::SendIm);
    ASSERT_EQ(im.actions.ims.size(), 1u);
    EXPECT_EQ(im.actions.ims[0].first, u"Pal");
    EXPECT_EQ(im.actions.ims[0].second, im.form->markup());
}

TEST(FaderForm, AWindowActiveBeforeASendIsActiveAgainAfterIt) {
    const struct {
        ControlRole send;
        bool activeBefore;
        bool unloadedDuring;
        int reactivations;
    } cases[] = {
        {ControlRole::SendChat, true, false, 1},  {ControlRole::SendIm, true, false, 1},
        {ControlRole::SendIm, false, false, 0},  // the person was elsewhere: left there
        {ControlRole::SendIm, true, true, 0},    // closed while the send waited
        {ControlRole::FadePlain, true, false, 0},
    };
    for (const auto& c : cases) {
        Shown w(Form1Layout());
        w.view.active = c.activeBefore;
        // The client takes the keyboard, as its notice's owner does when the notice closes.
        w.actions.duringSend = [&] {
            w.view.active = false;
            if (c.unloadedDuring) {
                // FakeView only flags its destruction, so the counter can still be read after the
                // form has let the window go.
                w.form->unload();
            }
        };
        w.form->click(c.send);
        EXPECT_EQ(w.view.reactivations, c.reactivations)
            << static_cast<int>(c.send) << " active " << c.activeBefore;
    }
}

TEST(FaderForm, MarksAndTheWindowSystemsCloseReachTheirTargets) {
    Shown w(Form2Layout());
    w.form->click(ControlRole::Minimize);
    EXPECT_TRUE(w.view.minimised);
    w.form->click(ControlRole::Close);
    w.form->requestClose();
    EXPECT_EQ(w.actions.closes, 2) << "Alt+F4 goes the close mark's way";
    w.form->unload();
    EXPECT_TRUE(w.view.destroyed);
    w.form->click(ControlRole::Close);
    EXPECT_EQ(w.actions.closes, 2) << "an unloaded window asks nothing";
}

// The window system's move loop ends on a left release only: other buttons follow the
// mouse in the window itself until that same button is released.
TEST(FaderForm, ABackgroundPressDragsWithTheButtonItCameFrom) {
    const struct {
        MouseButton button;
        int systemMoves;
        int follows;
    } cases[] = {
        {MouseButton::Left, 1, 0},
        {MouseButton::Right, 0, 1},
        {MouseButton::Middle, 0, 1},
        {MouseButton::Other, 0, 1},
    };
    for (const auto& c : cases) {
        Shown w(Form1Layout());
        w.form->pressBackground(c.button);
        EXPECT_EQ(w.view.own.systemMoves, c.systemMoves);
        EXPECT_EQ(w.view.follows, c.follows);
        if (c.follows > 0) {
            // The fake's followed starts out as Left, so it tells something only once a follow was
            // asked for.
            EXPECT_EQ(w.view.followed, c.button) << "released by the button that pressed";
        }
    }
}

// Enter fades in the message box, plainly, and never sends; in the screen-name box it
// does nothing.
TEST(FaderForm, EnterFadesOnlyInTheMessageBox) {
    const struct {
        const FormLayout& layout;
        ControlRole box;
        bool fades;
    } cases[] = {
        {Form2Layout(), ControlRole::Message, true},
        {Form1Layout(), ControlRole::Message, true},
        {Form1Layout(), ControlRole::ScreenName, false},
    };
    for (const auto& c : cases) {
        Shown w(c.layout);
        w.form->setMessage(u"abc");
        w.form->pressEnter(c.box);
        // A new form has no markup, so an empty box after Enter means that no fade ran.
        EXPECT_EQ(w.view.markup.empty(), !c.fades) << c.layout.name;
        EXPECT_EQ(w.view.previews, c.fades ? 1 : 0);
        EXPECT_TRUE(w.actions.chat.empty() && w.actions.ims.empty()) << "never sends";
    }
}

}  // namespace
}  // namespace quarnel::core
