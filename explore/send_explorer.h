#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/plan.h"

namespace quarnel::explore {

/// How the sends of the schedules ended, from the client's transcript and the program.
struct Outcomes {
    static constexpr int kKinds = 10;
    static constexpr std::array<const char*, kKinds> kNames = {
        "delivered",          "notice",     "given up",    "cancelled",   "lost",
        "closed by the user", "draft kept", "client hung", "client gone", "held"};
    std::array<std::uint64_t, kKinds> counts{};

    void add(const Outcomes& other);
};

/// What running one schedule gave.
struct Result {
    std::optional<std::string> violation;  ///< the first invariant broken, if any
    std::vector<std::string> trace;        ///< what happened, in order, for a report
    Outcomes outcomes;
    std::uint64_t polls = 0;  ///< rounds of the program's events
};

/// Runs a plan against the stand-in model with a fake clock, checking the invariants of
/// the Instant Message sends after every step.
Result Run(const Plan& plan);

/// A shorter plan that still breaks an invariant, found by leaving actions out.
Plan Shrink(const Plan& failing);

}  // namespace quarnel::explore
