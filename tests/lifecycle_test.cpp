#include "app/lifecycle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "app/announcements.h"
#include "automation_fixture.h"
#include "fade/utf8.h"
#include "ui/form_layouts.h"

namespace quarnel::app {
namespace {

using testing::FakeClock;

std::string Utf8(std::u16string_view text) {
    return fade::EncodeUtf8(text);
}

// The test pump, processing Qt's events first.
class QtTestPump : public testing::TestPump {
  public:
    using TestPump::TestPump;

    void processEvents() override {
        QCoreApplication::processEvents();
        TestPump::processEvents();
    }
};

struct Program {
    explicit Program(standin::StandinSettings settings = {})
        : client(std::move(settings), clock),
          pump(client, clock),
          automation(client, pump, clock),
          lifecycle(automation, pump, clock, [] {
              return ScreenTwips{15360, 11520};
          }) {}

    std::vector<std::pair<long long, std::string>> chat() const {
        std::vector<std::pair<long long, std::string>> lines;
        for (const auto& e : client.transcript().entries()) {
            if (e.kind == "chat") {
                lines.emplace_back(e.at.count(), e.fields.at(0));
            }
        }
        return lines;
    }
    std::vector<std::string> chatTexts() const {
        std::vector<std::string> texts;
        for (const auto& [at, text] : chat()) {
            texts.push_back(text);
        }
        return texts;
    }
    static void click(ui::FaderWindow* window, const char* name) {
        QWidget* control = window->control(name);
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
        }
    }

    FakeClock clock;
    standin::StandinClient client;
    QtTestPump pump;
    automation::ClientAutomation automation;
    Lifecycle lifecycle;
};

std::vector<std::string> Lines(const Announcement& a) {
    return {Utf8(a[0]), Utf8(a[1]), Utf8(a[2])};
}

TEST(Lifecycle, StartAnnouncesThenShowsTheChatFader) {
    Program p;
    std::vector<bool> visibleAtLine;
    p.client.setChangeListener([&] {
        if (p.lifecycle.chatFader() && p.chat().size() > visibleAtLine.size()) {
            visibleAtLine.push_back(p.lifecycle.chatFader()->isVisible());
        }
    });
    p.lifecycle.start();
    EXPECT_EQ(p.chatTexts(), Lines(kChatFaderOpening));
    EXPECT_EQ(visibleAtLine, (std::vector<bool>{false, false, false}));
    const auto lines = p.chat();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GE(lines[1].first - lines[0].first, 600);
    EXPECT_GE(lines[2].first - lines[1].first, 600);
    ui::FaderWindow* form2 = p.lifecycle.chatFader();
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_EQ(p.lifecycle.lastPlacement().left, 5520);
    EXPECT_EQ(p.lifecycle.lastPlacement().top, 4147.5);
    EXPECT_TRUE(form2->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    p.client.setChangeListener({});
}

TEST(QtOwnWindow, KeepOnTopTwiceIsOnceAndKeepsTheWindow) {
    ui::FaderWindow window(ui::Form1Layout());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WId id = window.winId();
    const QPoint place = window.pos();
    QtOwnWindow own(&window);
    automation::KeepOnTop(own);
    const Qt::WindowFlags once = window.windowHandle()->flags();
    automation::KeepOnTop(own);
    EXPECT_TRUE(once & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.windowHandle()->flags(), once);
    EXPECT_TRUE(window.isVisible()) << "not hidden";
    EXPECT_EQ(window.winId(), id) << "not re-created";
    EXPECT_EQ(window.pos(), place) << "not moved";
}

TEST(QtOwnWindow, KeepsAHalfTwipBetweenMoves) {
    ui::FaderWindow window(ui::Form2Layout());
    QtOwnWindow own(&window);
    own.move(5520, 4147.5);
    EXPECT_EQ(own.left(), 5520);
    EXPECT_EQ(own.top(), 4147.5);
    EXPECT_EQ(own.width(), 4320);
    EXPECT_EQ(own.height(), 3225);
    // Moved by someone else (a drag): the window's own place counts again.
    window.move(10, 20);
    EXPECT_EQ(own.left(), 150);
    EXPECT_EQ(own.top(), 300);
}

TEST(Lifecycle, StartsSilentlyWithoutARoom) {
    standin::StandinSettings settings;
    settings.chatRooms = 0;
    Program p(settings);
    const auto start = p.clock.now();
    p.lifecycle.start();
    EXPECT_TRUE(p.chat().empty());
    EXPECT_TRUE(p.lifecycle.chatFader()->isVisible());
    EXPECT_GE(p.clock.now() - start, std::chrono::milliseconds(1200));
}

TEST(Lifecycle, TheImFaderOpensFreshAndTheChatFaderReturnsAsItWas) {
    Program p;
    p.lifecycle.start();
    ui::FaderWindow* form2 = p.lifecycle.chatFader();
    form2->messageBox()->setText("kept");
    form2->slider(1, 0)->setValue(77);
    Program::click(form2, "Command1");
    const QString markup = form2->markupBox()->text();
    form2->move(40, 50);

    for (int round = 0; round < 2; ++round) {
        Program::click(form2, "Command4");
        EXPECT_FALSE(form2->isVisible());
        ui::FaderWindow* form1 = p.lifecycle.imFader();
        ASSERT_NE(form1, nullptr);
        EXPECT_TRUE(form1->isVisible());
        EXPECT_EQ(p.lifecycle.lastPlacement().left, 5520);
        EXPECT_EQ(p.lifecycle.lastPlacement().top, 4140);
        EXPECT_EQ(form1->screenNameBox()->text(), "Screename") << "fresh in round " << round;
        EXPECT_EQ(form1->messageBox()->text(), "Message");
        EXPECT_EQ(form1->slider(0, 0)->value(), 0);
        EXPECT_EQ(form1->markupBox()->text(), "");
        EXPECT_EQ(form1->focusWidget(), form1->control("Command1"));
        // Leave something behind that must not come back.
        form1->messageBox()->setText("gone");
        form1->slider(0, 0)->setValue(200);
        Program::click(form1, "Label2");
        EXPECT_EQ(p.lifecycle.imFader(), nullptr);
        EXPECT_TRUE(form2->isVisible());
        EXPECT_EQ(form2->pos(), QPoint(40, 50));
        EXPECT_EQ(form2->messageBox()->text(), "kept");
        EXPECT_EQ(form2->slider(1, 0)->value(), 77);
        EXPECT_EQ(form2->markupBox()->text(), markup);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> expected = Lines(kChatFaderOpening);
    for (int round = 0; round < 2; ++round) {
        for (const auto& line : Lines(kImFaderOpening))
            expected.push_back(line);
        for (const auto& line : Lines(kImFaderClosing))
            expected.push_back(line);
    }
    EXPECT_EQ(p.chatTexts(), expected) << "the chat fader comes back without a word";
}

TEST(Lifecycle, ASecondCloseClickDoesNothing) {
    Program p;
    p.lifecycle.start();
    QSignalSpy finished(&p.lifecycle, &Lifecycle::finished);
    ui::FaderWindow* form2 = p.lifecycle.chatFader();
    int extraClicks = 0;
    p.pump.onEvents = [&] {
        if (extraClicks < 3 && p.lifecycle.chatFader()) {
            ++extraClicks;
            Program::click(form2, "Label6");
        }
    };
    Program::click(form2, "Label6");
    p.pump.onEvents = {};
    EXPECT_EQ(extraClicks, 3);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    std::vector<std::string> expected = Lines(kChatFaderOpening);
    for (const auto& line : Lines(kChatFaderClosing))
        expected.push_back(line);
    EXPECT_EQ(p.chatTexts(), expected);
    EXPECT_TRUE(p.lifecycle.ended());
}

TEST(Lifecycle, ButtonsStayLiveWhileTheImFaderCloses) {
    Program p;
    p.lifecycle.start();
    Program::click(p.lifecycle.chatFader(), "Command4");
    ui::FaderWindow* form1 = p.lifecycle.imFader();
    bool faded = false;
    p.pump.onEvents = [&] {
        if (!faded && p.lifecycle.imFader()) {
            faded = true;
            Program::click(form1, "Command1");
            EXPECT_FALSE(form1->markupBox()->text().isEmpty()) << "ran nested, to its end";
        }
    };
    Program::click(form1, "Label2");
    p.pump.onEvents = {};
    EXPECT_TRUE(faded);
    EXPECT_EQ(p.lifecycle.imFader(), nullptr);
}

TEST(Lifecycle, ABackgroundPressDragsTheWindow) {
    Program p;
    p.lifecycle.start();
    ui::FaderWindow* form2 = p.lifecycle.chatFader();
    const QPoint start = form2->pos();
    // The offscreen platform has no move loop of its own: the window follows the mouse.
    QTest::mousePress(form2, Qt::RightButton, {}, QPoint(5, 205));
    ASSERT_TRUE(form2->followingMouse());
    const QPoint to = form2->mapToGlobal(QPoint(5, 205)) + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(form2->mapFromGlobal(to)), QPointF(to),
                     Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(form2, &move);
    EXPECT_EQ(form2->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(form2, Qt::RightButton, {}, form2->mapFromGlobal(to));
    EXPECT_FALSE(form2->followingMouse());
}

TEST(Lifecycle, MinimiseAndSendsReachTheirTargets) {
    standin::StandinSettings settings;
    settings.latency = std::chrono::milliseconds(50);
    Program p(settings);
    p.lifecycle.start();
    ui::FaderWindow* form2 = p.lifecycle.chatFader();
    Program::click(form2, "Command1");
    Program::click(form2, "Command3");
    EXPECT_EQ(p.chatTexts().back(), form2->markupBox()->text().toStdString());
    Program::click(form2, "Label5");
    EXPECT_TRUE(form2->isMinimized());
    form2->showNormal();
    Program::click(form2, "Command4");
    ui::FaderWindow* form1 = p.lifecycle.imFader();
    form1->screenNameBox()->setText("Pal");
    Program::click(form1, "Command2");
    Program::click(form1, "Command3");
    const auto& entries = p.client.transcript().entries();
    ASSERT_EQ(entries.back().kind, "im");
    EXPECT_EQ(entries.back().fields.at(0), "Pal");
    EXPECT_EQ(entries.back().fields.at(1), form1->markupBox()->text().toStdString());
}

}  // namespace
}  // namespace quarnel::app
