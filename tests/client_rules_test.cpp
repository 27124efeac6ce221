/*
 * Checks which typed text is an instant-message link, and which screen names get a notice instead
 * of a delivery.
 */
#include "standin/client_rules.h"

#include <gtest/gtest.h>

namespace quarnel::standin {
namespace {

TEST(ClientRules, ReadsInstantMessageLinks) {
    const struct {
        std::string_view typed;
        std::optional<std::string> screenName;
    } cases[] = {
        {"aol://9293:Pal One", "Pal One"},
        {"  AOL://9293:pal  ", "pal"},
        {"aol://9293:", ""},
        {"aol://9293", std::nullopt},
        {"aol://1234:Pal", std::nullopt},
        {"x aol://9293:Pal", std::nullopt},
        {"", std::nullopt},
    };
    // The colon makes the link: with no name behind it the result is an empty name, and without
    // the colon there is no result.
    for (const auto& c : cases) {
        EXPECT_EQ(ImLinkScreenName(c.typed), c.screenName) << c.typed;
    }
}

TEST(ClientRules, ComparesScreenNamesAsTheServiceDoes) {
    const std::set<std::string> offline = {"Away Buddy"};
    const struct {
        std::string_view screenName;
        Delivery delivery;
    } cases[] = {
        {"Pal One", Delivery::Delivered},  {"awaybuddy", Delivery::Notice},
        {"A WAY BUDDY", Delivery::Notice}, {"", Delivery::Notice},
        {"   ", Delivery::Notice},
    };
    // Case and spaces do not count, so "A WAY BUDDY" and the stored "Away Buddy" are one name; a
    // blank name gets a notice too.
    for (const auto& c : cases) {
        EXPECT_EQ(DeliveryTo(c.screenName, offline), c.delivery) << c.screenName;
    }
    EXPECT_EQ(ScreenNameKey(" Pal One "), "palone");
}

}  // namespace
}  // namespace quarnel::standin
