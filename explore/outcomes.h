#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "automation/send_state.h"

namespace quarnel::explore {

/// How the sends of the schedules ended, from the client's transcript and the program: a
/// text that arrived, a window the user closed after the click (which looks delivered), or
/// the state the send ended in, by that state's name.
struct Outcomes {
    static constexpr std::size_t kDelivered = 0;
    static constexpr std::size_t kClosedByUser = 5;
    static constexpr std::array<std::optional<automation::SendState>, 10> kStates = {
        std::nullopt,
        automation::SendState::Noticed,
        automation::SendState::GaveUp,
        automation::SendState::Cancelled,
        automation::SendState::Lost,
        std::nullopt,
        automation::SendState::DraftKept,
        automation::SendState::Hung,
        automation::SendState::ClientGone,
        automation::SendState::Held};

    std::array<std::uint64_t, kStates.size()> counts{};

    /// The name of a kind of outcome.
    static std::string_view Name(std::size_t kind);
    /// The kind of a send that ended in `state` and whose text did not arrive; a window gone
    /// that the user did not close went with its client.
    static std::size_t KindOf(automation::SendState state, bool userClosedAfterClick);
    void add(const Outcomes& other);
};

}  // namespace quarnel::explore
