#include "walkthrough/walkthrough.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "core/announcements.h"
#include "core/lifecycle.h"
#include "engine/gradient.h"
#include "engine/utf8.h"
#include "qt/fader_views.h"
#include "qt/own_window.h"
#include "qt/standin_host.h"
#include "qt/standin_window.h"
#include "qt/text.h"

namespace quarnel::walkthrough {

namespace {

// run() forces these two names to be online and offline, whatever settings the caller passes.
constexpr const char* kOnline = "Buddy";
constexpr const char* kOffline = "Away Buddy";

using core::Announcement;
using core::kChatFaderClosing;
using core::kChatFaderOpening;
using core::kImFaderClosing;
using core::kImFaderOpening;
using qt::StandinHost;
using qt::StandinWindow;

// The Qt window that shows a form, if it has one.
qt::FaderWindow* Window(const core::FaderForm* form) {
    // A form without a view and a view of another class both give null as well.
    return form == nullptr ? nullptr : dynamic_cast<qt::FaderWindow*>(form->view());
}

// State of a single run. client_ is borrowed from the host on run()'s stack, so the helpers that
// read it work only while run() is active.
class Script {
  public:
    Script(const QString& screens, standin::StandinSettings settings, std::ostream& out)
        : screens_(screens), settings_(std::move(settings)), out_(out) {}

    int run() {
        standin::StandinSettings settings = settings_;
        settings.offline.insert(kOffline);
        settings.offline.erase(kOnline);
        if (settings.chatRooms == 0) {
            settings.chatRooms = 1;
        }
        // Locals are destroyed in reverse order, so the lifecycle goes before the views and the
        // host it was built from. Keep the host first.
        StandinHost host(settings);
        client_ = &host.client();
        StandinWindow standinWindow(host.client());
        standinWindow.show();
        qt::FaderViews views;
        core::Lifecycle lifecycle(host.automation(), host.pump(), host.clock(), views.factory(),
                                  qt::PrimaryScreen);
        // No success value: if the lifecycle never reports its end, the last check for 0 fails.
        int exitCode = -1;
        lifecycle.onFinished([&exitCode](int code) { exitCode = code; });

        step("start-up: the chat fader announces itself and opens");
        lifecycle.start();
        qt::FaderWindow* form2 = Window(lifecycle.chatFader());
        check(form2 && form2->isVisible(), "the chat fader is shown");
        expectChat(kChatFaderOpening);

        step("colours: start red, middle green, end blue");
        // The arguments are group and channel, and End takes a slider to 255. With the other
        // channels at 0, the packed colours are 255 for red, 255 * 256 = 65280 for green and 255 *
        // 65536 = 16711680 for blue.
        QTest::keyClick(form2->slider(0, 0), Qt::Key_End);
        QTest::keyClick(form2->slider(1, 1), Qt::Key_End);
        QTest::keyClick(form2->slider(2, 2), Qt::Key_End);
        check(form2->swatch(0)->packedColor() == 255 && form2->swatch(1)->packedColor() == 65280 &&
                  form2->swatch(2)->packedColor() == 16711680,
              "the swatches show red, green and blue");

        step("Fade It, then Send 2 Chat");
        type(form2->messageBox(), QStringLiteral("Hello from Quarnel Fader!"));
        click(form2, "Command1");
        // The engine is called directly with the same colours and text, so this tests the way
        // through sliders, box and form, not the fade itself.
        const std::u16string expected =
            engine::FadeThreeColors(255, 65280, 16711680, u"Hello from Quarnel Fader!", false);
        check(form2->markupBox()->text() == qt::ToQString(expected),
              "the markup box holds the exact fade");
        click(form2, "Command3");
        expect("chat", {engine::EncodeUtf8(expected)});

        step("Fade Wavy");
        click(form2, "Command2");
        check(form2->markupBox()->text().contains(QStringLiteral("<sup>")),
              "the wavy markup rises and falls");
        click(form2, "Command3");
        expect("chat", {form2->markupBox()->text().toStdString()});
        shoot(form2, "chat-fader.png");

        step("IM Fader: the chat fader hides, the IM fader announces itself and opens");
        click(form2, "Command4");
        qt::FaderWindow* form1 = Window(lifecycle.imFader());
        check(form1 && form1->isVisible() && !form2->isVisible(), "the IM fader is in use");
        expectChat(kImFaderOpening);

        step(std::string("an Instant Message to ") + kOnline + ", who is online");
        // This gives blue at the start, red plus green (yellow) in the middle and red at the end.
        QTest::keyClick(form1->slider(0, 2), Qt::Key_End);
        QTest::keyClick(form1->slider(1, 0), Qt::Key_End);
        QTest::keyClick(form1->slider(1, 1), Qt::Key_End);
        QTest::keyClick(form1->slider(2, 0), Qt::Key_End);
        type(form1->screenNameBox(), QString::fromLatin1(kOnline));
        type(form1->messageBox(), QStringLiteral("Hi there, Buddy!"));
        click(form1, "Command1");
        // Read before the send, so the expectation does not depend on what sending does to the
        // box.
        const std::string imMarkup = form1->markupBox()->text().toStdString();
        click(form1, "Command3");
        expect("im", {kOnline, imMarkup});

        step(std::string("an Instant Message to ") + kOffline + ", who is offline");
        type(form1->screenNameBox(), QString::fromLatin1(kOffline));
        click(form1, "Command2");
        click(form1, "Command3");
        expect("notice", {kOffline});
        // The dismissal and the close were posted; the client handles them shortly.
        for (int i = 0; i < 100 && (!client_->imWindows().empty() || client_->notice() != 0); ++i) {
            // Each turn rests 10 ms at most, so the loop gives up after about a second and the
            // checks below report a failure instead of hanging.
            host.pump().processEvents();
            host.pump().idle(std::chrono::milliseconds(10));
        }
        check(client_->imWindows().empty(), "the Instant Message window was closed");
        check(client_->notice() == 0, "the notice was dismissed");
        shoot(form1, "im-fader.png");
        standinWindow.refresh();
        shoot(&standinWindow, "standin.png");

        step(
            "close the IM fader while a send waits for its window: it announces its going, "
            "the chat fader returns, nothing is sent and the window is closed as it comes");
        type(form1->screenNameBox(), QString::fromLatin1(kOnline));
        // The close comes inside the send's wait, as a person's click would.
        QTimer::singleShot(0, form1, [form1] { click(form1, "Label2"); });
        // The timer needs the event loop, which the send runs while it waits. Label2 is thus
        // clicked while this click is still being handled, and form1 must not be used afterwards.
        click(form1, "Command3");
        check(lifecycle.imFader() == nullptr && form2->isVisible(), "the chat fader is back");
        // A message sent despite the close would show up here as a wrong entry, or as a surplus
        // one in the final count.
        expectChat(kImFaderClosing);
        for (int i = 0; i < 100 && !client_->imWindows().empty(); ++i) {
            host.pump().processEvents();
            host.pump().idle(std::chrono::milliseconds(10));
        }
        check(client_->imWindows().empty(), "the abandoned send's window was closed");

        step("close the chat fader: the program ends");
        click(form2, "Label6");
        expectChat(kChatFaderClosing);
        check(exitCode == 0, "the program ends with exit code 0");
        // expect() never moves next_ past the end, so a difference means surplus entries: with 12
        // recorded and 11 consumed, this fails.
        check(next_ == client_->transcript().entries().size(), "nothing else reached the client");

        out_ << "\nThe stand-in's transcript:\n";
        for (const auto& entry : client_->transcript().entries()) {
            out_ << standin::Transcript::Line(entry) << '\n';
        }
        out_ << '\n' << passed_ << " passed, " << failed_ << " failed\n";
        return failed_ == 0 ? 0 : 1;
    }

  private:
    void step(const std::string& what) { out_ << "\n== " << what << '\n'; }

    // The conditional yields the counter itself, not a copy, so the increment reaches the member.
    void check(bool ok, const std::string& what) {
        out_ << (ok ? "  ok    " : "  FAIL  ") << what << '\n';
        ++(ok ? passed_ : failed_);
    }

    // Compares the kind and all fields of the entry at next_, then steps over it even on a
    // mismatch, so one wrong entry costs one failure and later steps stay aligned. With no entry
    // left it fails and next_ stays.
    void expect(const std::string& kind, const std::vector<std::string>& fields) {
        const auto& entries = client_->transcript().entries();
        const bool ok = next_ < entries.size() && entries[next_].kind == kind &&
                        entries[next_].fields == fields;
        std::string shown = fields.empty() ? "" : fields.back();
        // Only the report is shortened: 57 characters and three dots make 60. The comparison above
        // used the full fields.
        if (shown.size() > 60) {
            shown = shown.substr(0, 57) + "...";
        }
        check(ok, "the client received " + kind + ": " + shown);
        if (next_ < entries.size()) {
            ++next_;
        }
    }

    // Each line must arrive as a chat entry of its own, in the announcement's order.
    void expectChat(const Announcement& lines) {
        for (const auto line : lines) {
            expect("chat", {engine::EncodeUtf8(line)});
        }
    }

    // Replaces the box's content by key events, so the box reports edits as it does for a typing
    // user, which setText would not do in full.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Takes the control's name from the layout, such as Command1. Labels are clicked too, as some
    // of them serve as marks that close a window.
    static void click(qt::FaderWindow* window, const char* name) {
        QWidget* control = window->control(name);
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
        }
    }

    // Creates the folder if needed. A picture that cannot be saved counts as a failed check and so
    // changes the result of the run.
    void shoot(QWidget* window, const char* file) {
        QDir().mkpath(screens_);
        const QString path = QDir(screens_).filePath(QString::fromLatin1(file));
        check(window->grab().save(path), "screenshot " + path.toStdString());
    }

    QString screens_;
    standin::StandinSettings settings_;
    std::ostream& out_;
    standin::StandinClient* client_ = nullptr;
    // Index of the first transcript entry that no expectation has consumed yet.
    std::size_t next_ = 0;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace

int RunWalkthrough(const QString& screens, standin::StandinSettings settings, std::ostream& out) {
    return Script(screens, std::move(settings), out).run();
}

}  // namespace quarnel::walkthrough
