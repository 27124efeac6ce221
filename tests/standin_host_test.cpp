/*
 * Checks that the host awaits an event only while its client has messages queued: two posted
 * characters arm it, and once the Qt event loop has drained them it sleeps again.
 */
#include "qt/standin_host.h"

#include <gtest/gtest.h>

#include <QTest>

namespace quarnel::qt {
namespace {

TEST(StandinHost, WakesOnlyWhenAnEventFallsDue) {
    StandinHost host(standin::StandinSettings{});
    standin::StandinClient& client = host.client();
    EXPECT_FALSE(host.awaitingEvent()) << "no timer while nothing is queued";

    const automation::HostWindow input = client.roomInput(client.rooms().front());
    ASSERT_NE(input, 0u);
    client.postMessage(input, automation::message::kChar, 'h', 0);
    client.postMessage(input, automation::message::kChar, 'i', 0);
    EXPECT_TRUE(host.awaitingEvent());
    ASSERT_TRUE(client.nextDue().has_value());
    EXPECT_LE(*client.nextDue(), host.clock().now());

    // qWaitFor runs the event loop while it polls, so the host's own wake-up must deliver the
    // keys; the 2000 ms is only a limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !client.hasPending(); }, 2000));
    EXPECT_EQ(client.window(input).text, "hi") << "the posted keys were handled";
    EXPECT_FALSE(host.awaitingEvent()) << "and the host sleeps again";
}

}  // namespace
}  // namespace quarnel::qt
