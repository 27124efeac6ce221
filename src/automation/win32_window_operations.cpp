#include "automation/win32_window_operations.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "engine/text.h"

namespace quarnel::automation {

namespace {

// Window handles are 32-bit values on every version of Windows, also in 64-bit
// processes, which is what lets the client's handles travel as HostWindow.
HWND ToHwnd(HostWindow window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

HostWindow FromHwnd(HWND window) {
    return static_cast<HostWindow>(reinterpret_cast<std::uintptr_t>(window));
}

// A name to match, or null for any; the string view's text is copied to end in a zero.
class Name {
  public:
    explicit Name(WindowName name) : given_(name.has_value()), text_(name ? *name : "") {}
    const char* get() const { return given_ ? text_.c_str() : nullptr; }

  private:
    bool given_;
    std::string text_;
};

// One message on its way to the client, handed to the thread that sends it.
struct Call {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    DWORD_PTR result = 0;
    bool answered = false;
    bool refused = false;
};

DWORD WINAPI Deliver(void* parameter) {
    Call& call = *static_cast<Call*>(parameter);
    const auto bound = static_cast<UINT>(kAnswerBound.count());
    call.answered = SendMessageTimeoutA(call.window, call.msg, call.wParam, call.lParam,
                                        SMTO_ABORTIFHUNG, bound, &call.result) != 0;
    // User Interface Privilege Isolation: the window's program runs with higher rights.
    call.refused = !call.answered && GetLastError() == ERROR_ACCESS_DENIED;
    return 0;
}

// Waits for the thread that delivers a call, painting meanwhile. Once the client has
// kept it kWaitCursorAfter, the pointer shows the wait cursor over this program's windows
// (which take no input until the answer) and the one before it afterwards.
void AwaitDelivery(HANDLE thread) {
    const DWORD started = GetTickCount();
    const auto after = static_cast<DWORD>(Win32WindowOperations::kWaitCursorAfter.count());
    HCURSOR before = nullptr;
    bool waitCursor = false;
    for (;;) {
        const DWORD waited = GetTickCount() - started;
        const DWORD timeout = waitCursor ? INFINITE : (waited >= after ? 0 : after - waited);
        const DWORD woken =
            MsgWaitForMultipleObjects(1, &thread, FALSE, timeout, QS_PAINT | QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0 + 1) {
            MSG pending;
            while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
                DispatchMessageW(&pending);
            }
        } else if (woken == WAIT_TIMEOUT) {
            before = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
            waitCursor = true;
        } else {
            break;
        }
    }
    if (waitCursor) {
        SetCursor(before);
    }
}

// The message goes from a thread of its own, so that this one keeps painting its windows
// and answering what other programs send it while the client takes its time. Input and
// posted messages wait in the queue until the call is over: nothing the user does can
// start another send in the middle of this one.
Answer Send(HostWindow window, UINT msg, WPARAM wParam, LPARAM lParam, bool& refused) {
    refused = false;
    if (window == 0) {
        return 0;
    }
    Call call{ToHwnd(window), msg, wParam, lParam};
    HANDLE thread = CreateThread(nullptr, 0, Deliver, &call, 0, nullptr);
    if (thread == nullptr) {
        Deliver(&call);
    } else {
        AwaitDelivery(thread);
        CloseHandle(thread);
    }
    refused = call.refused;
    if (!call.answered) {
        return std::nullopt;
    }
    return static_cast<std::intptr_t>(call.result);
}

}  // namespace

HostWindow Win32WindowOperations::findNextWindow(HostWindow after, WindowName className,
                                                 WindowName caption) {
    const Name cls(className);
    const Name title(caption);
    return FromHwnd(FindWindowExA(nullptr, ToHwnd(after), cls.get(), title.get()));
}

HostWindow Win32WindowOperations::findChild(HostWindow parent, HostWindow after,
                                            WindowName className, WindowName caption) {
    // The API reads a null parent as "the desktop"; here 0 finds nothing.
    if (parent == 0) {
        return 0;
    }
    const Name cls(className);
    const Name title(caption);
    return FromHwnd(FindWindowExA(ToHwnd(parent), ToHwnd(after), cls.get(), title.get()));
}

Answer Win32WindowOperations::sendMessage(HostWindow window, std::uint32_t msg,
                                          std::uintptr_t wParam, std::intptr_t lParam) {
    return send(window, msg, wParam, lParam);
}

Answer Win32WindowOperations::send(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    bool refused = false;
    const Answer answer = Send(window, msg, wParam, lParam, refused);
    refused_ = refused ? window : (refused_ == window ? 0 : refused_);
    return answer;
}

bool Win32WindowOperations::refused(HostWindow window) {
    return window != 0 && refused_ == window;
}

Answer Win32WindowOperations::sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                       const std::string& ansiText) {
    // The system copies a WM_SETTEXT string into the receiving process.
    return send(window, msg, wParam, reinterpret_cast<LPARAM>(ansiText.c_str()));
}

bool Win32WindowOperations::isWindow(HostWindow window) {
    return window != 0 && IsWindow(ToHwnd(window)) != FALSE;
}

std::optional<std::string> Win32WindowOperations::getText(HostWindow window) {
    // A window that has gone answers nothing, as a hung one does; it holds nothing either.
    const auto unanswered = [window]() -> std::optional<std::string> {
        if (window == 0 || !IsWindow(ToHwnd(window))) {
            return std::string();
        }
        return std::nullopt;
    };
    const Answer length = send(window, WM_GETTEXTLENGTH, 0, 0);
    if (window == 0 || !length) {
        return unanswered();
    }
    // The system copies the text into this process's buffer; it may have shrunk meanwhile.
    std::string text(static_cast<std::size_t>(std::max<std::intptr_t>(*length, 0)) + 1, '\0');
    const Answer copied =
        send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!copied) {
        return unanswered();
    }
    text.resize(
        std::min(static_cast<std::size_t>(std::max<std::intptr_t>(*copied, 0)), text.size() - 1));
    return text;
}

void Win32WindowOperations::postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    if (window != 0) {
        PostMessageA(ToHwnd(window), msg, wParam, lParam);
    }
}

std::string Win32WindowOperations::toAnsi(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    // One "?" for each character the code page lacks: the system's conversion would turn a
    // surrogate pair (an emoji) into two.
    std::wstring units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = engine::CharacterUnits(text, i);
        units.push_back(n == 2 ? L'?' : static_cast<wchar_t>(text[i]));
        i += n;
    }
    const wchar_t* wide = units.c_str();
    const int length = static_cast<int>(units.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), size, nullptr, nullptr);
    return ansi;
}

std::u16string Win32WindowOperations::fromAnsi(std::string_view ansi) {
    if (ansi.empty()) {
        return {};
    }
    const int length = static_cast<int>(ansi.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), size);
    return std::u16string(wide.begin(), wide.end());
}

}  // namespace quarnel::automation
