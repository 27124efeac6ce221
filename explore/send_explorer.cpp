/*
 * Runs each plan in a fresh schedule, and shortens a failing one greedily by running it again with
 * single actions left out.
 */
#include "explore/send_explorer.h"

#include <memory>
#include <utility>

#include "explore/schedule.h"

namespace quarnel::explore {

Result Run(const Plan& plan) {
    // Heavy: the program and its client; built once per schedule.
    auto schedule = std::make_unique<Schedule>(plan);
    return schedule->run();
}

Plan Shrink(const Plan& failing) {
    Plan best = failing;
    bool smaller = true;
    while (smaller) {
        smaller = false;
        for (std::size_t i = 0; i < best.actions.size(); ++i) {
            Plan candidate = best;
            candidate.actions.erase(candidate.actions.begin() + static_cast<std::ptrdiff_t>(i));
            // Any violation counts, even a different one from the first.
            if (Run(candidate).violation) {
                best = std::move(candidate);
                smaller = true;
                // Start over at the first action: one needed before may be removable now.
                break;
            }
        }
    }
    return best;
}

}  // namespace quarnel::explore
