#pragma once

#include <windows.h>

#include "standin/client_rules.h"
#include "winapi/window.h"

namespace quarnel::win32_standin {

class StandinApp;

/// The stand-in's own window class (the client's are in standin/client_rules.h): its log
/// of the Instant Messages delivered.
constexpr const char* kSentImsClass = "Quarnel Sent IMs";

/// One of the stand-in client's windows, of a class of the client's or the stand-in's own
/// log, made the ANSI way as the client's are. It draws as the client's do and hands what it
/// is sent to its `StandinApp`; each kind's messages go to a handler of its own.
class ClientWindow final : public winapi::Window {
  public:
    enum class Kind {
        Main,     ///< the main window, frame of the MDI area
        Child,    ///< a room or an Instant Message window, in the MDI area
        TextBox,  ///< "RICHCNTL": a room's lines, its input box, an Instant Message's text
        Icon,     ///< "_AOL_Icon"
        Label,    ///< "_AOL_Static", and the room's list of people ("_AOL_Listbox")
        Bar,      ///< the toolbar and the boxes that hold the keyword box
        SentIms,  ///< the log of the Instant Messages delivered
    };

    /// The kind of window a part of the client's tables is. The system's own (the keyword
    /// box, the MDI area) have none: the stand-in makes them without an object.
    static Kind KindOf(standin::Part part);
    /// Registers the window classes of the client's tables and the stand-in's own log,
    /// each once.
    static void RegisterClasses();

    ClientWindow(StandinApp& app, Kind kind) : app_(app), kind_(kind) {}

    /// Makes the window (see winapi::Window); throws std::runtime_error if the system
    /// refuses.
    using Window::createAnsi;
    using Window::createMdiChild;

  private:
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void destroyed(HWND window) override;

    LRESULT main(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT child(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT textBox(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT icon(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT label(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT bar(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT sentIms(UINT msg, WPARAM wParam, LPARAM lParam);
    // A character typed into a text box; Enter in a room's input box sends the line.
    void typed(WPARAM character);

    StandinApp& app_;
    Kind kind_;
};

}  // namespace quarnel::win32_standin
