#pragma once

#include "automation/event_pump.h"

namespace quarnel::qt {

/// Processes the Qt application's pending events; rests by sleeping.
class EventPump final : public automation::EventPump {
  public:
    void processEvents() override;
    void idle(std::chrono::milliseconds duration) override;
};

}  // namespace quarnel::qt
