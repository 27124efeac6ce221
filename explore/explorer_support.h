#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "automation/client_automation.h"
#include "core/fader_form.h"
#include "explore/plan.h"
#include "standin/client_rules.h"
#include "support/fake_view.h"

// What the parts of the explorer share: its bounds, its failure and how it writes things.
namespace quarnel::explore {

using namespace std::chrono_literals;
// A span of the schedule's time, or a moment counted from its start.
using Duration = std::chrono::nanoseconds;
using automation::ClientAutomation;
using automation::HostWindow;

// The client opens a window within a late link's bound or never: a window later than that
// cannot be told from the next link's by anyone, so the model does not draw one.
constexpr std::chrono::milliseconds kLatestWindow = ClientAutomation::kLateLinkTimeout - 1s;
// Longer than any send may take on its own (see SendBound), plus everything else.
constexpr std::uint64_t kMaxPolls = 20'000'000;

// A send's own time, without what ran inside it and without the time it spent in calls the
// client held: waiting for the link before its own, and a minute more for a late one; then
// its window, its turn to click (the answer another click awaits), its own answer, or its
// link's minute; a minute for a close that met a hung client; the wait for the notice to
// close; two polls.
constexpr Duration SendBound() {
    return 2 * ClientAutomation::kLinkTimeout +
           std::max<Duration>(
               ClientAutomation::kLinkTimeout,
               ClientAutomation::kWindowTimeout + 2 * ClientAutomation::kDeliveryTimeout) +
           ClientAutomation::kLinkTimeout + ClientAutomation::kNoticeCloseTimeout +
           2 * ClientAutomation::kPollInterval;
}
// Two polls: what the program needs to see a change and act on it.
constexpr Duration kMargin = 2 * ClientAutomation::kPollInterval;
// How long the client takes to build an IM window whole: the program takes one only once it
// has its text box, and clicks only once it has its send icon.
constexpr Duration kImBuilt = static_cast<int>(standin::kImParts.size()) * standin::kImBuildStep;
constexpr Duration kAnnouncingBound = 10s;

// An invariant broken: thrown, it ends the schedule.
struct Broken {
    std::string what;
};

inline std::string Hex(HostWindow w) {
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(w));
    return text;
}

// A person clicks only what is on the screen.
inline bool Shown(const core::FaderForm* form) {
    const testing::FakeView* view = testing::FakeViews::of(form);
    return view != nullptr && view->visible;
}

// ASCII as the fader's text boxes hold it.
inline std::u16string Wide(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

}  // namespace quarnel::explore
