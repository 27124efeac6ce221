#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::automation {

/// A 32-bit handle of a window of the host client; 0 means "not found".
using HostWindow = std::uint32_t;

/// Window messages the automation sends or posts, with the window system's numbers.
namespace message {
inline constexpr std::uint32_t kClose = 0x0010;          ///< WM_CLOSE
inline constexpr std::uint32_t kSetText = 0x000C;        ///< WM_SETTEXT
inline constexpr std::uint32_t kGetTextLength = 0x000E;  ///< WM_GETTEXTLENGTH
inline constexpr std::uint32_t kKeyDown = 0x0100;        ///< WM_KEYDOWN
inline constexpr std::uint32_t kKeyUp = 0x0101;          ///< WM_KEYUP
inline constexpr std::uint32_t kChar = 0x0102;           ///< WM_CHAR
inline constexpr std::uint32_t kLButtonDown = 0x0201;    ///< WM_LBUTTONDOWN
inline constexpr std::uint32_t kLButtonUp = 0x0202;      ///< WM_LBUTTONUP
}  // namespace message

/// A class or caption to match; nullopt matches any.
using WindowName = std::optional<std::string_view>;

/// Finding the host client's windows and sending or posting them messages.
/// Every operation given the handle 0 does nothing (and finds nothing).
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;

    /// A top-level window by class (compared ignoring case) and caption.
    virtual HostWindow findWindow(WindowName className, WindowName caption) = 0;

    /// The first child of parent after `after` (0: from the first child) that matches.
    virtual HostWindow findChild(HostWindow parent, HostWindow after, WindowName className,
                                 WindowName caption) = 0;

    /// Sends a message and returns when the window has handled it.
    virtual std::intptr_t sendMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;

    /// Sends a message whose lParam is a text in the ANSI code page (WM_SETTEXT).
    virtual std::intptr_t sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                   const std::string& ansiText) = 0;

    /// Queues a message; the window handles it later.
    virtual void postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;

    /// Converts text to the system's 8-bit ANSI code page, as the platform does.
    virtual std::string toAnsi(std::u16string_view text) = 0;
};

}  // namespace quarnel::automation
