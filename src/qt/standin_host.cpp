/*
 * A single one-shot timer drives the client: each timeout handles what is pending and then sets
 * the timer for the next due event. The client's queue listener sets it anew as well, so an event
 * that falls due earlier brings the wake-up forward.
 */
#include "qt/standin_host.h"

#include <algorithm>

namespace quarnel::qt {

StandinHost::StandinHost(standin::StandinSettings settings)
    : client_(std::move(settings), clock_), automation_(client_, pump_, clock_) {
    wake_.setSingleShot(true);
    // The client's steps are milliseconds apart; a coarse timer could stretch them.
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, [this] {
        client_.processPending();
        schedule();
    });
    client_.setQueueListener([this] { schedule(); });
}

void StandinHost::schedule() {
    const std::optional<std::chrono::nanoseconds> due = client_.nextDue();
    if (!due) {
        wake_.stop();
        return;
    }
    // Rounded up, as waking early would find nothing due: 1.2 ms becomes 2, and an overdue event
    // waits 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        std::max(std::chrono::nanoseconds::zero(), *due - clock_.now()));
    // The cap keeps the wait within an int; a timeout that comes too soon just schedules again.
    wake_.start(static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 1 << 30)));
}

}  // namespace quarnel::qt
