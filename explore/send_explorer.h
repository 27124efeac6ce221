#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explore/outcomes.h"
#include "explore/plan.h"

namespace quarnel::explore {

/// What running one schedule gave.
struct Result {
    std::optional<std::string> violation;  ///< the first invariant broken, if any
    std::vector<std::string> trace;        ///< what happened, in order, for a report
    std::string traits;                    ///< the kind of client and user drawn, in words
    Outcomes outcomes;
    std::uint64_t polls = 0;  ///< rounds of the program's events
};

/// Runs a plan against the stand-in model with a fake clock, checking the invariants of
/// the Instant Message sends after every step.
Result Run(const Plan& plan);

/// A shorter plan that still breaks an invariant, found by leaving actions out.
Plan Shrink(const Plan& failing);

}  // namespace quarnel::explore
