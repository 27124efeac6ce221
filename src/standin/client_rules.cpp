/*
 * Decides whether a message reaches a screen name and builds the transcript entry for the outcome.
 * Names are compared by a key that ignores spaces and letter case, so differently typed forms of
 * one name match. A separate function takes the screen name out of a typed message link.
 */
#include "standin/client_rules.h"

#include <algorithm>

#include "engine/text.h"

namespace quarnel::standin {

namespace {

constexpr std::string_view kImLinkPrefix = "aol://9293:";

}  // namespace

std::string ScreenNameKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c != ' ') {
            key += engine::AsciiLower(c);
        }
    }
    return key;
}

bool IsOffline(std::string_view screenName, const std::set<std::string>& offline) {
    const std::string key = ScreenNameKey(screenName);
    // Stored names keep their own spacing and case, so a plain set lookup could miss them; "A bC"
    // and "abc" must match.
    return std::any_of(offline.begin(), offline.end(),
                       [&](const std::string& name) { return ScreenNameKey(name) == key; });
}

std::optional<std::string> ImLinkScreenName(std::string_view typed) {
    const std::string_view link = engine::TrimSpaces(typed);
    // The length is checked first, so the comparison cannot run past the end of a short text.
    if (link.size() < kImLinkPrefix.size() ||
        !std::equal(kImLinkPrefix.begin(), kImLinkPrefix.end(), link.begin(),
                    [](char p, char c) { return p == engine::AsciiLower(c); })) {
        return std::nullopt;
    }
    // The name is returned as typed, and the bare prefix gives an empty name rather than nullopt.
    return std::string(link.substr(kImLinkPrefix.size()));
}

Delivery DeliveryTo(std::string_view screenName, const std::set<std::string>& offline) {
    // A name that is empty or only spaces has an empty key and gets the notice, like an offline
    // one.
    return ScreenNameKey(screenName).empty() || IsOffline(screenName, offline)
               ? Delivery::Notice
               : Delivery::Delivered;
}

TranscriptLine DeliveryLine(Delivery delivery, std::string screenName, std::string text) {
    if (delivery == Delivery::Notice) {
        // A notice records only the name; the undelivered text is dropped.
        return {"notice", {std::move(screenName)}};
    }
    return {"im", {std::move(screenName), std::move(text)}};
}

}  // namespace quarnel::standin
