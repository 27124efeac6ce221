#pragma once

#include "win32/headers.h"

namespace quarnel::win32 {

/// One program a desktop session. Two copies driving one client would each set apart only
/// the windows open at their own links: one's text could go into the other's window, and one
/// could take the other's notice for its answer. The first copy holds a named mutex of the
/// session for as long as it runs; a later one finds it held.
class SingleInstance {
  public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Whether another copy of the program was running when this one started. Where the
    /// mutex cannot be made at all, none is: the program runs.
    bool anotherRunning() const { return anotherRunning_; }

    /// Brings the running copy's shown fader window to the front, restored if minimised; its
    /// controls and sends go on as they were.
    static void BringRunningToFront();

  private:
    HANDLE mutex_ = nullptr;
    bool anotherRunning_ = false;
};

}  // namespace quarnel::win32
