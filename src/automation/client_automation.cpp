#include "automation/client_automation.h"

#include <string>

namespace quarnel::automation {

namespace {

constexpr std::string_view kMainClass = "AOL Frame25";
constexpr std::string_view kMdiClass = "MDIClient";
constexpr std::string_view kChildClass = "AOL Child";
constexpr std::string_view kRichText = "RICHCNTL";
constexpr std::string_view kIcon = "_AOL_Icon";
constexpr std::string_view kImCaption = "Send Instant Message";
constexpr std::string_view kNoticeClass = "#32770";
constexpr std::string_view kNoticeCaption = "America Online";
constexpr std::u16string_view kImLink = u"aol://9293:";
constexpr std::uintptr_t kEnter = 13;
constexpr std::uintptr_t kSpace = 32;
constexpr int kSendIconNumber = 9;

}  // namespace

ClientAutomation::ClientAutomation(WindowOperations& windows, EventPump& pump, const Clock& clock,
                                   WaitLimits limits)
    : windows_(windows), pump_(pump), clock_(clock), limits_(limits) {}

HostWindow ClientAutomation::FindChatRoom() {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow mdi = windows_.findChild(main, 0, kMdiClass, std::nullopt);
    HostWindow candidate = windows_.findChild(mdi, 0, kChildClass, std::nullopt);
    while (candidate != 0) {
        const HostWindow rich = windows_.findChild(candidate, 0, kRichText, std::nullopt);
        const HostWindow list = windows_.findChild(candidate, 0, "_AOL_Listbox", std::nullopt);
        const HostWindow icon = windows_.findChild(candidate, 0, kIcon, std::nullopt);
        const HostWindow label = windows_.findChild(candidate, 0, "_AOL_Static", std::nullopt);
        if (rich != 0 && list != 0 && icon != 0 && label != 0) {
            return candidate;
        }
        candidate = windows_.findChild(mdi, candidate, kChildClass, std::nullopt);
    }
    return 0;
}

void ClientAutomation::SendChatLine(std::u16string_view text) {
    const HostWindow room = FindChatRoom();
    if (room == 0) {
        return;
    }
    const HostWindow first = windows_.findChild(room, 0, kRichText, std::nullopt);
    const HostWindow input = windows_.findChild(room, first, kRichText, std::nullopt);
    if (input == 0) {
        return;
    }
    windows_.sendText(input, message::kSetText, 0, windows_.toAnsi(text));
    windows_.sendMessage(input, message::kChar, kEnter, 0);
}

void ClientAutomation::OpenClientLink(std::u16string_view link) {
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow toolbar = windows_.findChild(main, 0, "AOL Toolbar", std::nullopt);
    const HostWindow inner = windows_.findChild(toolbar, 0, "_AOL_Toolbar", std::nullopt);
    const HostWindow combo = windows_.findChild(inner, 0, "_AOL_Combobox", std::nullopt);
    const HostWindow keyword = windows_.findChild(combo, 0, "Edit", std::nullopt);
    windows_.sendText(keyword, message::kSetText, 0, windows_.toAnsi(link));
    windows_.sendMessage(keyword, message::kChar, kSpace, 0);
    windows_.sendMessage(keyword, message::kChar, kEnter, 0);
}

ClientAutomation::ImWindow ClientAutomation::LookUpImWindow(HostWindow mdi) {
    ImWindow im;
    im.window = windows_.findChild(mdi, 0, kChildClass, kImCaption);
    im.textBox = windows_.findChild(im.window, 0, kRichText, std::nullopt);
    HostWindow icon = windows_.findChild(im.window, 0, kIcon, std::nullopt);
    for (int i = 1; i < kSendIconNumber; ++i) {
        icon = windows_.findChild(im.window, icon, kIcon, std::nullopt);
    }
    im.sendIcon = icon;
    return im;
}

HostWindow ClientAutomation::LookUpNotice() {
    return windows_.findWindow(kNoticeClass, kNoticeCaption);
}

bool ClientAutomation::TimedOut(std::chrono::nanoseconds start,
                                std::chrono::milliseconds limit) const {
    return clock_.now() - start >= limit;
}

void ClientAutomation::SendInstantMessage(std::u16string_view screenName, std::u16string_view text,
                                          const CancelCheck& cancelled) {
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
    const HostWindow main = windows_.findWindow(kMainClass, std::nullopt);
    const HostWindow mdi = windows_.findChild(main, 0, kMdiClass, std::nullopt);

    std::u16string link(kImLink);
    link += screenName;
    OpenClientLink(link);

    // First wait: the Send Instant Message window with its text box and ninth icon.
    const std::chrono::nanoseconds firstStart = clock_.now();
    ImWindow im;
    for (;;) {
        pump_.processEvents();
        im = LookUpImWindow(mdi);
        if (im.window != 0 && im.textBox != 0 && im.sendIcon != 0) {
            break;
        }
        // Given up: the window never came, so nothing is sent.
        if (stop() || TimedOut(firstStart, limits_.window)) {
            return;
        }
        pump_.idle(kPollInterval);
    }

    windows_.sendText(im.textBox, message::kSetText, 0, windows_.toAnsi(text));
    windows_.sendMessage(im.sendIcon, message::kLButtonDown, 0, 0);
    windows_.sendMessage(im.sendIcon, message::kLButtonUp, 0, 0);

    // Second wait: the window goes away (delivered) or the notice dialog shows.
    const std::chrono::nanoseconds secondStart = clock_.now();
    HostWindow notice = 0;
    HostWindow imWindow = 0;
    for (;;) {
        pump_.processEvents();
        notice = LookUpNotice();
        imWindow = LookUpImWindow(mdi).window;
        if (notice != 0 || imWindow == 0) {
            break;
        }
        if (stop() || TimedOut(secondStart, limits_.delivery)) {
            return;
        }
        pump_.idle(kPollInterval);
    }

    if (notice != 0) {
        const HostWindow button = windows_.findChild(notice, 0, "Button", std::nullopt);
        windows_.postMessage(button, message::kKeyDown, kSpace, 0);
        windows_.postMessage(button, message::kKeyUp, kSpace, 0);
        if (imWindow != 0) {
            windows_.postMessage(imWindow, message::kClose, 0, 0);
        }
    }
}

}  // namespace quarnel::automation
