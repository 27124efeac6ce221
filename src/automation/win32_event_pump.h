#pragma once

#include "automation/event_pump.h"

namespace quarnel::automation {

/// The program's own message queue on Windows: one PeekMessage/DispatchMessage pass.
class Win32EventPump final : public EventPump {
  public:
    void processEvents() override;
    /// Rests until the time is up or a message arrives for the program.
    void idle(std::chrono::milliseconds duration) override;
};

}  // namespace quarnel::automation
