#pragma once

#include <QTimer>

#include "automation/client_automation.h"
#include "qt/event_pump.h"
#include "standin/standin_client.h"

namespace quarnel::qt {

/// The stand-in client inside the program, in place of the real one: it handles its
/// queued messages and delays from the program's event loop, waking only when one falls due.
class StandinHost {
  public:
    explicit StandinHost(standin::StandinSettings settings);

    standin::StandinClient& client() { return client_; }
    automation::ClientAutomation& automation() { return automation_; }
    automation::EventPump& pump() { return pump_; }
    const automation::Clock& clock() const { return clock_; }
    /// Whether a wake-up is set for a queued event; none is while nothing is queued.
    bool awaitingEvent() const { return wake_.isActive(); }

  private:
    void schedule();

    automation::SteadyClock clock_;
    EventPump pump_;
    standin::StandinClient client_;
    QTimer wake_;
    automation::ClientAutomation automation_;
};

}  // namespace quarnel::qt
