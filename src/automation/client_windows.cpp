#include "automation/client_windows.h"

#include <algorithm>

namespace quarnel::automation {

namespace {

constexpr std::string_view kImCaption = "Send Instant Message";
constexpr std::string_view kNoticeClass = "#32770";
constexpr std::string_view kNoticeCaption = "America Online";
constexpr std::string_view kNoticeButton = "Button";
constexpr int kSendIconNumber = 9;

}  // namespace

HostWindow ClientWindows::frontClient() {
    return windows_.findWindow(kMainClass, std::nullopt);
}

HostWindow ClientWindows::areaOf(HostWindow client) {
    return windows_.findChild(client, 0, kMdiClass, std::nullopt);
}

HostWindow ClientWindows::keywordBox(HostWindow client) {
    const HostWindow toolbar = windows_.findChild(client, 0, "AOL Toolbar", std::nullopt);
    const HostWindow inner = windows_.findChild(toolbar, 0, "_AOL_Toolbar", std::nullopt);
    const HostWindow combo = windows_.findChild(inner, 0, "_AOL_Combobox", std::nullopt);
    return windows_.findChild(combo, 0, "Edit", std::nullopt);
}

ClientWindows::Typed ClientWindows::typeLink(HostWindow keyword, std::u16string_view link) {
    // A link whose Enter was never sent opens no window.
    if (!calls_.askText(keyword, message::kSetText, 0, windows_.toAnsi(link)) ||
        !calls_.ask(keyword, message::kChar, kSpace, 0)) {
        return Typed::NoEnter;
    }
    return calls_.ask(keyword, message::kChar, kEnter, 0) ? Typed::Whole : Typed::EnterUnanswered;
}

std::vector<HostWindow> ClientWindows::imWindows(HostWindow area) {
    // A walk from one child to the next ends early when the child it stands on is destroyed
    // meanwhile (the client runs on its own), so two walks are made and joined: a window
    // missing from both is gone.
    std::vector<HostWindow> found;
    for (int walk = 0; walk < 2; ++walk) {
        std::vector<HostWindow> visited;
        for (HostWindow w = windows_.findChild(area, 0, kChildClass, kImCaption);
             w != 0 && std::find(visited.begin(), visited.end(), w) == visited.end();
             w = windows_.findChild(area, w, kChildClass, kImCaption)) {
            visited.push_back(w);
            if (std::find(found.begin(), found.end(), w) == found.end()) {
                found.push_back(w);
            }
        }
    }
    return found;
}

HostWindow ClientWindows::textBox(HostWindow window) {
    return windows_.findChild(window, 0, kRichText, std::nullopt);
}

HostWindow ClientWindows::sendIcon(HostWindow imWindow) {
    HostWindow icon = windows_.findChild(imWindow, 0, kIcon, std::nullopt);
    // A search from 0 starts again at the first icon, so stop at the first miss: a window
    // with fewer than nine icons has no send icon yet.
    for (int i = 1; i < kSendIconNumber && icon != 0; ++i) {
        icon = windows_.findChild(imWindow, icon, kIcon, std::nullopt);
    }
    return icon;
}

Answer ClientWindows::textLength(HostWindow imWindow) {
    const HostWindow box = textBox(imWindow);
    return box == 0 ? Answer(0) : calls_.ask(box, message::kGetTextLength, 0, 0);
}

std::optional<std::string> ClientWindows::boxText(HostWindow imWindow) {
    const HostWindow box = textBox(imWindow);
    return box == 0 ? std::optional<std::string>(std::string()) : calls_.readText(box);
}

std::vector<HostWindow> ClientWindows::notices() {
    std::vector<HostWindow> found;
    for (HostWindow w = windows_.findWindow(kNoticeClass, kNoticeCaption);
         w != 0 && std::find(found.begin(), found.end(), w) == found.end();
         w = windows_.findNextWindow(w, kNoticeClass, kNoticeCaption)) {
        found.push_back(w);
    }
    return found;
}

HostWindow ClientWindows::noticeButton(HostWindow notice) {
    return windows_.findChild(notice, 0, kNoticeButton, std::nullopt);
}

void ClientWindows::press(HostWindow button) {
    windows_.postMessage(button, message::kKeyDown, kSpace, 0);
    windows_.postMessage(button, message::kKeyUp, kSpace, 0);
}

}  // namespace quarnel::automation
