#pragma once

#include <chrono>

#include "automation/window_operations.h"

namespace quarnel::automation {

/// The window operations on the Windows API, driving the real client.
class Win32WindowOperations final : public WindowOperations {
  public:
    /// How long a message may wait for the client's answer before the pointer shows the
    /// wait cursor over this program's windows, until the answer.
    static constexpr std::chrono::milliseconds kWaitCursorAfter{500};

    HostWindow findNextWindow(HostWindow after, WindowName className, WindowName caption) override;
    HostWindow findChild(HostWindow parent, HostWindow after, WindowName className,
                         WindowName caption) override;
    bool isWindow(HostWindow window) override;
    /// Sent from a thread of its own, bounded by kAnswerBound; meanwhile this thread paints
    /// its windows and answers sent messages, and leaves input and posted messages queued.
    Answer sendMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                       std::intptr_t lParam) override;
    Answer sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                    const std::string& ansiText) override;
    std::optional<std::string> getText(HostWindow window) override;
    void postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    std::string toAnsi(std::u16string_view text) override;
    std::u16string fromAnsi(std::string_view ansi) override;
    bool refused(HostWindow window) override;

  private:
    // A call, noting whether the system refused it.
    Answer send(HostWindow window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

    HostWindow refused_ = 0;  // the window the system refused the last call to, if any
};

}  // namespace quarnel::automation
