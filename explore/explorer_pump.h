/*
 * Drives the client and the schedule from the program's own waiting: processing runs pending
 * events and then a step, while idling moves the shared clock.
 */
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "automation/event_pump.h"
#include "standin/standin_client.h"
#include "support/automation_fixture.h"

namespace quarnel::explore {

// The program's events: the client's due events, then the schedule's next step.
class ExplorerPump final : public automation::EventPump {
  public:
    ExplorerPump(standin::StandinClient& client, testing::FakeClock& clock,
                 std::function<void()> nextStep)
        : client_(client), clock_(clock), nextStep_(std::move(nextStep)) {}
    void processEvents() override;
    // Handles no event itself; what has come due waits for processEvents.
    void idle(std::chrono::milliseconds duration) override { clock_.advance(duration); }

  private:
    // Held by reference, so both must outlive the pump.
    standin::StandinClient& client_;
    testing::FakeClock& clock_;
    std::function<void()> nextStep_;
};

}  // namespace quarnel::explore
