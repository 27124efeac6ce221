#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "automation/client_windows.h"
#include "automation/window_operations.h"

namespace quarnel::automation {

/// The Instant Message windows open in each window area a send watches, as one look found
/// them.
using OpenWindows = std::map<HostWindow, std::vector<HostWindow>>;

/// Whether `window` is open in `area`, as a look found it.
bool IsOpen(const OpenWindows& open, HostWindow area, HostWindow window);

/// Telling one window from another: the windows set apart as no link's (open when a link was
/// typed, or judged another's: never touched), the windows a poll has already looked at for
/// a link, and the windows found closed since the last poll. A closed window's handle may be
/// given to a new window; a mark holds the window's text box as it was, and a window that
/// was given the handle anew has a text box of its own.
class WindowMarks {
  public:
    WindowMarks(WindowOperations& windows, ClientWindows& client)
        : windows_(windows), client_(client) {}

    /// Sets a window apart: it is no link's.
    void setApart(HostWindow area, HostWindow window) { mark(apart_, area, window); }
    /// Whether a window is set apart, looking only.
    bool apartNow(HostWindow area, HostWindow window) { return markedNow(apart_, area, window); }
    /// Whether a window is set apart; one set apart before it had a text box takes the first
    /// it gets as its own.
    bool apart(HostWindow area, HostWindow window) { return marked(apart_, area, window); }

    /// Notes that a poll has looked at a window for a link.
    void see(HostWindow area, HostWindow window) { mark(seen_, area, window); }
    /// Whether a poll has looked at the window before.
    bool seen(HostWindow area, HostWindow window) { return marked(seen_, area, window); }

    /// Notes a window as closed if the window system says it is.
    void noteIfClosed(HostWindow area, HostWindow window);
    /// The same for every window marked.
    void noteClosedMarks();
    /// Whether a window was found closed since the last poll: any window with its handle now
    /// is another.
    bool closedSinceLook(HostWindow area, HostWindow window) const {
        return closed_.count({area, window}) != 0;
    }
    /// After a look made while the program watched the windows without a gap: a window it
    /// missed is still open if the window system still has it and it was not found closed
    /// since the last look. A walk can miss a window the client restacks as it looks, in
    /// both walks of one look.
    void keepIfStillThere(OpenWindows& open, HostWindow area, HostWindow window);
    /// The same for every window marked.
    void keepMarkedStillThere(OpenWindows& open);
    /// After a look: the marks of windows no longer open, or found closed, are dropped, as
    /// their handles may be given to later windows.
    void forgetClosed(const OpenWindows& open);
    /// The poll is done with the windows found closed.
    void clearClosed() { closed_.clear(); }

  private:
    // A window in one window area: a handle freed in one client may be given to another's.
    using AreaWindow = std::pair<HostWindow, HostWindow>;
    // Windows marked, each with its text box then.
    using Marks = std::map<AreaWindow, HostWindow>;

    void mark(Marks& marks, HostWindow area, HostWindow window);
    bool markedNow(const Marks& marks, HostWindow area, HostWindow window);
    bool marked(Marks& marks, HostWindow area, HostWindow window);

    WindowOperations& windows_;
    ClientWindows& client_;
    Marks apart_;
    Marks seen_;
    std::set<AreaWindow> closed_;
};

}  // namespace quarnel::automation
