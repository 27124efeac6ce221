#pragma once

#include <memory>

#include "standin/standin_settings.h"

namespace quarnel::qt {

/// The whole program as main runs it: the fader's windows on the core and the chat client
/// they drive (on Windows the real one; elsewhere the stand-in, with a window of its own).
/// Needs a QApplication.
class Program {
  public:
    /// `standin` is for the stand-in client, where it takes the real one's place.
    explicit Program(standin::StandinSettings standin);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Starts from the event loop; the application quits with the exit code at the end.
    void start();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace quarnel::qt
