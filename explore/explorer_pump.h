#pragma once

#include <chrono>

#include "automation/event_pump.h"
#include "standin/standin_client.h"
#include "support/automation_fixture.h"

namespace quarnel::explore {

class Schedule;

// The program's events: the client's due events, then the schedule's next step.
class ExplorerPump final : public automation::EventPump {
  public:
    ExplorerPump(standin::StandinClient& client, testing::FakeClock& clock, Schedule& schedule)
        : client_(client), clock_(clock), schedule_(schedule) {}
    void processEvents() override;
    void idle(std::chrono::milliseconds duration) override { clock_.advance(duration); }

  private:
    standin::StandinClient& client_;
    testing::FakeClock& clock_;
    Schedule& schedule_;
};

}  // namespace quarnel::explore
