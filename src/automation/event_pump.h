#pragma once

#include <chrono>

namespace quarnel::automation {

/// Lets the program handle its pending events while it waits.
class EventPump {
  public:
    virtual ~EventPump() = default;

    /// Processes the program's pending events once and returns.
    virtual void processEvents() = 0;

    /// Rests for about `duration` between polls, keeping no core busy.
    virtual void idle(std::chrono::milliseconds duration) = 0;
};

/// A monotonic clock: never jumps with the wall clock or at midnight.
class Clock {
  public:
    virtual ~Clock() = default;

    /// Time since some fixed point.
    virtual std::chrono::nanoseconds now() const = 0;
};

/// The system's steady clock.
class SteadyClock final : public Clock {
  public:
    std::chrono::nanoseconds now() const override {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
};

}  // namespace quarnel::automation
