#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/client_calls.h"
#include "automation/window_operations.h"

namespace quarnel::automation {

/// The client's windows as the program finds them, reads them and types into its keyword
/// box: the client's window classes and captions are known here. Finding and reading change
/// nothing in the client.
class ClientWindows {
  public:
    static constexpr std::string_view kMainClass = "AOL Frame25";
    static constexpr std::string_view kMdiClass = "MDIClient";
    static constexpr std::string_view kChildClass = "AOL Child";
    static constexpr std::string_view kRichText = "RICHCNTL";
    static constexpr std::string_view kIcon = "_AOL_Icon";
    static constexpr std::uintptr_t kEnter = 13;
    static constexpr std::uintptr_t kSpace = 32;

    ClientWindows(WindowOperations& windows, ClientCalls& calls)
        : windows_(windows), calls_(calls) {}

    /// The main window of the client in front, or 0.
    HostWindow frontClient();
    /// A client's window area (its MDI area), or 0.
    HostWindow areaOf(HostWindow client);
    /// A client's keyword box, or 0.
    HostWindow keywordBox(HostWindow client);
    /// How far the keys of a link got: Enter sent or not (whether the client answered it).
    enum class Typed { NoEnter, EnterUnanswered, Whole };
    /// Types a link into a keyword box and presses Enter, each key once the client has taken
    /// the one before.
    Typed typeLink(HostWindow keyword, std::u16string_view link);

    /// The Instant Message windows open in a window area.
    std::vector<HostWindow> imWindows(HostWindow area);
    /// A window's first text box, or 0.
    HostWindow textBox(HostWindow window);
    /// An Instant Message window's send icon, or 0 while it has none yet.
    HostWindow sendIcon(HostWindow imWindow);
    /// The length of the text in an Instant Message window's text box (0 without one).
    Answer textLength(HostWindow imWindow);
    /// The text in an Instant Message window's text box ("" without one).
    std::optional<std::string> boxText(HostWindow imWindow);

    /// The client's notices on the screen.
    std::vector<HostWindow> notices();
    /// A notice's button, or 0 while the client has not built it yet.
    HostWindow noticeButton(HostWindow notice);
    /// Presses a notice's button, as Space does.
    void press(HostWindow button);

  private:
    WindowOperations& windows_;
    ClientCalls& calls_;
};

}  // namespace quarnel::automation
