#include "automation/client_calls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "support/automation_fixture.h"

namespace quarnel::automation {
namespace {

using namespace std::chrono_literals;

// The client hangs for 20 s on the first message it gets; the program's calls wait as a
// real call would.
struct HangingClient {
    testing::FakeClock clock;
    standin::StandinClient client{standin::StandinSettings{}, clock};
    ClientCalls calls{client, clock};
    bool hungOnce = false;

    HangingClient() {
        client.setHangs([this](HostWindow, std::uint32_t) {
            return std::exchange(hungOnce, true) ? std::chrono::nanoseconds(0) : 20s;
        });
        client.setBlocking([this](std::chrono::nanoseconds wait) { clock.advance(wait); });
    }
};

TEST(ClientCalls, CountsTheTimeTheClientHeldItsMessagesUntilItAnswers) {
    HangingClient f;
    const auto start = f.calls.stalledNow();
    EXPECT_FALSE(f.calls.ask(f.client.mainWindow(), message::kNull, 0, 0));
    EXPECT_TRUE(f.calls.hung());
    f.clock.advance(10s);  // not asking meanwhile: still held
    EXPECT_EQ(f.calls.stalledNow() - start, 15s);
    f.clock.advance(5s);
    EXPECT_TRUE(f.calls.ask(f.client.mainWindow(), message::kNull, 0, 0));
    EXPECT_FALSE(f.calls.hung());
    EXPECT_EQ(f.calls.stalledNow() - start, 20s);
    f.clock.advance(10s);
    EXPECT_EQ(f.calls.stalledNow() - start, 20s) << "answered: no longer held";
}

// A window that has gone answers at once without hanging: that tells nothing of the client,
// whose hang still counts (a link typed into another client may wait on it).
TEST(ClientCalls, AWindowThatHasGoneTellsNothingOfAHang) {
    HangingClient f;
    const HostWindow main = f.client.mainWindow();
    const HostWindow second = f.client.openClient();
    const auto start = f.calls.stalledNow();
    EXPECT_FALSE(f.calls.ask(main, message::kNull, 0, 0));
    f.client.closeWindow(second);
    f.calls.ask(second, message::kNull, 0, 0);
    EXPECT_TRUE(f.calls.hung());
    f.clock.advance(5s);
    EXPECT_EQ(f.calls.stalledNow() - start, 10s);

    // Not hung before it, not hung after it.
    HangingClient g;
    g.hungOnce = true;
    const HostWindow gone = g.client.openClient();
    g.client.closeWindow(gone);
    g.calls.ask(gone, message::kNull, 0, 0);
    EXPECT_FALSE(g.calls.hung());
    EXPECT_EQ(g.calls.stalledNow(), std::chrono::nanoseconds(0));
}

// The window system refuses a message at once (a client of higher rights): no hang, and a
// hang going on before it still counts.
TEST(ClientCalls, ARefusedMessageIsNoHang) {
    HangingClient f;
    testing::RecordingOperations refusing(f.client);
    ClientCalls calls{refusing, f.clock};
    refusing.refusing = true;
    const auto start = calls.stalledNow();
    EXPECT_FALSE(calls.ask(f.client.mainWindow(), message::kNull, 0, 0));
    EXPECT_TRUE(calls.refused());
    EXPECT_FALSE(calls.hung());
    f.clock.advance(10s);
    EXPECT_EQ(calls.stalledNow() - start, 0s);
    refusing.refusing = false;
    EXPECT_FALSE(calls.ask(f.client.mainWindow(), message::kNull, 0, 0)) << "hangs 20 s";
    EXPECT_FALSE(calls.refused());
    EXPECT_TRUE(calls.hung());
    refusing.refusing = true;
    calls.ask(f.client.mainWindow(), message::kNull, 0, 0);
    EXPECT_TRUE(calls.hung()) << "still hangs";
}

}  // namespace
}  // namespace quarnel::automation
