/*
 * Sorts ended sends into kinds, names the kinds and sums their counts, with kStates as the one
 * table from index to state.
 */
#include "explore/outcomes.h"

#include <algorithm>

namespace quarnel::explore {

using automation::SendState;

std::string_view Outcomes::Name(std::size_t kind) {
    if (kind == kDelivered) {
        return "delivered";
    }
    if (kind == kClosedByUser) {
        return "closed by the user";
    }
    // The two empty entries of kStates, 0 and 5, have returned above, so the dereference finds a
    // state.
    return automation::SendStateName(*kStates.at(kind));
}

std::size_t Outcomes::KindOf(SendState state, bool userClosedAfterClick) {
    if (state == SendState::Gone) {
        return userClosedAfterClick ? kClosedByUser : KindOf(SendState::ClientGone, false);
    }
    // Empty entries equal no state; Noticed gives 1.
    const auto found = std::find(kStates.begin(), kStates.end(), state);
    // A send that never ended counts as lost.
    return found != kStates.end() ? static_cast<std::size_t>(found - kStates.begin())
                                  : KindOf(SendState::Lost, false);
}

void Outcomes::add(const Outcomes& other) {
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] += other.counts[i];
    }
}

}  // namespace quarnel::explore
