#pragma once

#include <functional>

#include "automation/event_pump.h"

namespace quarnel::win32 {

/// The program's own message queue on Windows: one PeekMessage/DispatchMessage pass.
class EventPump final : public automation::EventPump {
  public:
    /// Takes a message (a MSG*) before it is dispatched; true when it has handled it, as
    /// the dialog manager does with Tab and the arrows.
    using MessageFilter = std::function<bool(void* message)>;

    void processEvents() override;
    /// Rests until the time is up or a message arrives for the program.
    void idle(std::chrono::milliseconds duration) override;
    /// Sets the filter every message goes through first.
    void setMessageFilter(MessageFilter filter) { filter_ = std::move(filter); }

  private:
    MessageFilter filter_;
};

}  // namespace quarnel::win32
