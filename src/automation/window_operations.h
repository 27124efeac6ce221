#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::automation {

/// A 32-bit handle of a window of the host client; 0 means "not found".
using HostWindow = std::uint32_t;

/// Window messages the automation sends or posts, with the window system's numbers.
namespace message {
inline constexpr std::uint32_t kNull = 0x0000;           ///< WM_NULL
inline constexpr std::uint32_t kClose = 0x0010;          ///< WM_CLOSE
inline constexpr std::uint32_t kSetText = 0x000C;        ///< WM_SETTEXT
inline constexpr std::uint32_t kGetText = 0x000D;        ///< WM_GETTEXT
inline constexpr std::uint32_t kGetTextLength = 0x000E;  ///< WM_GETTEXTLENGTH
inline constexpr std::uint32_t kKeyDown = 0x0100;        ///< WM_KEYDOWN
inline constexpr std::uint32_t kKeyUp = 0x0101;          ///< WM_KEYUP
inline constexpr std::uint32_t kChar = 0x0102;           ///< WM_CHAR
inline constexpr std::uint32_t kLButtonDown = 0x0201;    ///< WM_LBUTTONDOWN
inline constexpr std::uint32_t kLButtonUp = 0x0202;      ///< WM_LBUTTONUP
}  // namespace message

/// A class or caption to match; nullopt matches any.
using WindowName = std::optional<std::string_view>;

/// What a window answered to a sent message; nullopt if its thread did not handle the
/// message within kAnswerBound (the client hangs, or is busy in a modal loop). Such a message
/// may still be handled later, when the client comes back.
using Answer = std::optional<std::intptr_t>;

/// How long a sent message may wait for the window's thread: Windows itself calls a window
/// that has not taken its messages for 5 s "not responding".
inline constexpr std::chrono::milliseconds kAnswerBound{5000};

/// Finding the host client's windows and sending or posting them messages.
/// Every operation given the handle 0 does nothing (and finds nothing).
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;

    /// The topmost top-level window by class (compared ignoring case) and caption.
    HostWindow findWindow(WindowName className, WindowName caption) {
        return findNextWindow(0, className, caption);
    }

    /// The first top-level window below `after` (0: from the topmost) that matches.
    virtual HostWindow findNextWindow(HostWindow after, WindowName className,
                                      WindowName caption) = 0;

    /// The first child of parent after `after` (0: from the first child) that matches.
    virtual HostWindow findChild(HostWindow parent, HostWindow after, WindowName className,
                                 WindowName caption) = 0;

    /// Whether a window has this handle now. Asks the window system only, never the window's
    /// program: answered at once, also while that program hangs.
    virtual bool isWindow(HostWindow window) = 0;

    /// Sends a message and returns when the window has handled it, or after kAnswerBound.
    virtual Answer sendMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) = 0;

    /// Sends a message whose lParam is a text in the ANSI code page (WM_SETTEXT).
    virtual Answer sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                            const std::string& ansiText) = 0;

    /// Reads a window's text (WM_GETTEXTLENGTH, then WM_GETTEXT) in the ANSI code page;
    /// nullopt if the window's thread did not answer within kAnswerBound. A window that does
    /// not exist holds "".
    virtual std::optional<std::string> getText(HostWindow window) = 0;

    /// Whether the window system refused the last message this program sent the window, or
    /// the last read of its text: on Windows Vista and later, a window of a program running
    /// with rights this one lacks refuses every one, at once.
    virtual bool refused(HostWindow window) {
        (void)window;
        return false;
    }

    /// Queues a message; the window handles it later.
    virtual void postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;

    /// Converts text to the system's 8-bit ANSI code page, as the platform does.
    virtual std::string toAnsi(std::u16string_view text) = 0;

    /// Converts text in the ANSI code page back, as the client reads it.
    virtual std::u16string fromAnsi(std::string_view ansi) = 0;

    /// What of `text` the client gets: the same conversion every send makes, and back.
    std::u16string asTheClientGetsIt(std::u16string_view text) {
        for (const char16_t unit : text) {
            if (unit >= 0x80) {
                return fromAnsi(toAnsi(text));
            }
        }
        // Every ANSI code page holds the ASCII characters as they are.
        return std::u16string(text);
    }
};

}  // namespace quarnel::automation
