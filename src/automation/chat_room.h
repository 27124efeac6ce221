#pragma once

#include <string_view>

#include "automation/client_calls.h"
#include "automation/client_windows.h"
#include "automation/window_operations.h"

namespace quarnel::automation {

/// The client's open chat room and its line.
class ChatRoom {
  public:
    ChatRoom(WindowOperations& windows, ClientCalls& calls, ClientWindows& client)
        : windows_(windows), calls_(calls), client_(client) {}

    /// The open chat room: the first "AOL Child" with a rich-text box, list box, icon and
    /// static; 0 without one.
    HostWindow find();
    /// Puts a line into the room's input box and presses Enter; without a room, nothing.
    void sendLine(std::u16string_view text);

  private:
    WindowOperations& windows_;
    ClientCalls& calls_;
    ClientWindows& client_;
};

}  // namespace quarnel::automation
