#include "qt/standin_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "support/automation_fixture.h"

namespace quarnel::qt {
namespace {

using testing::FakeClock;

// Members are built in this order and destroyed in reverse: the client is given the clock and the
// window the client, so reordering them would pass on objects not yet built.
struct Shown {
    FakeClock clock;
    standin::StandinClient client{{}, clock};
    StandinWindow window{client};
    Shown() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    template <typename T>
    T* find(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
};

TEST(StandinWindow, APersonTypesIntoTheRoom) {
    Shown s;
    EXPECT_EQ(s.window.windowTitle(), "Stand-in chat client");
    auto* input = s.find<QLineEdit>("roomInput");
    input->setFocus();
    QTest::keyClicks(input, QString::fromUtf8("hi \u00D7 there"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_EQ(s.client.transcript().entries().size(), 1u);
    EXPECT_EQ(s.client.transcript().entries()[0].fields.at(0), "hi \u00D7 there");
    s.window.refresh();
    ASSERT_EQ(s.window.room()->lines().size(), 1u);
    EXPECT_EQ(s.window.room()->lines()[0].markup, QString::fromUtf8("hi \u00D7 there"));
    EXPECT_EQ(input->text(), "");
}

TEST(StandinWindow, ShowsTheNoticeUntilItsButtonIsPressed) {
    Shown s;
    auto* notice = s.find<QWidget>("notice");
    s.window.refresh();
    EXPECT_FALSE(notice->isVisible());
    s.client.showNotice();
    s.window.refresh();
    EXPECT_TRUE(notice->isVisible());
    QTest::mouseClick(s.find<QPushButton>("noticeButton"), Qt::LeftButton);
    // A notice handle of 0 means none is open; the client drops it at the click, while the widget
    // is checked after the next refresh.
    EXPECT_EQ(s.client.notice(), 0u);
    s.window.refresh();
    EXPECT_FALSE(notice->isVisible());
}

TEST(StandinWindow, MarksScreenNamesOffline) {
    Shown s;
    auto* offline = s.find<QLineEdit>("offlineNames");
    offline->setText("Away Buddy, Gone");
    // QLineEdit's setText() does not emit editingFinished, so the test emits it to have the list
    // taken over.
    emit offline->editingFinished();
    // Names match without regard to case or spaces: "Away Buddy" is found as "awaybuddy".
    EXPECT_TRUE(s.client.isOffline("awaybuddy"));
    EXPECT_TRUE(s.client.isOffline("Gone"));
    offline->setText("Gone");
    emit offline->editingFinished();
    EXPECT_FALSE(s.client.isOffline("Away Buddy"));
}

TEST(StandinWindow, ListsOpenAndDeliveredInstantMessages) {
    Shown s;
    const automation::HostWindow im = s.client.openImWindow("Pal");
    s.window.refresh();
    auto* open = s.find<QListWidget>("openIms");
    ASSERT_EQ(open->count(), 1);
    EXPECT_TRUE(open->item(0)->text().contains("Pal"));
    const auto& children = s.client.window(im).children;
    s.client.sendText(children[0], automation::message::kSetText, 0, "<b>bold</b>");
    s.client.sendMessage(children[9], automation::message::kLButtonDown, 0, 0);
    s.client.sendMessage(children[9], automation::message::kLButtonUp, 0, 0);
    // The click's effect falls due on the fake clock, so the clock must move before
    // processPending() can deliver the message.
    s.clock.advance(std::chrono::seconds(1));
    s.client.processPending();
    s.window.refresh();
    EXPECT_EQ(open->count(), 0);
    ASSERT_EQ(s.window.deliveredIms()->lines().size(), 1u);
    EXPECT_EQ(s.window.deliveredIms()->lines()[0].markup, "<b>bold</b>");
}

}  // namespace
}  // namespace quarnel::qt
