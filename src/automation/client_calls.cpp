#include "automation/client_calls.h"

namespace quarnel::automation {

Answer ClientCalls::ask(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    const Time start = clock_.now();
    const Answer answer = windows_.sendMessage(window, msg, wParam, lParam);
    answered(window, start, answer.has_value());
    return answer;
}

Answer ClientCalls::askText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                            const std::string& text) {
    const Time start = clock_.now();
    const Answer answer = windows_.sendText(window, msg, wParam, text);
    answered(window, start, answer.has_value());
    return answer;
}

std::optional<std::string> ClientCalls::readText(HostWindow window) {
    const Time start = clock_.now();
    std::optional<std::string> text = windows_.getText(window);
    answered(window, start, text.has_value());
    return text;
}

void ClientCalls::answered(HostWindow window, Time start, bool answer) {
    // A window that has gone answers nothing, but does not hang: such a call tells nothing
    // of the client, and a hang going on before it still goes on (a link in another client
    // may wait on it). Nor does a refused one, answered at once by the window system.
    refused_ = !answer && window != 0 && windows_.refused(window);
    if (refused_ || !windows_.isWindow(window)) {
        lookIfDue();
        return;
    }
    if (answer) {
        stalledBefore_ += clock_.now() - (hung_ ? hungSince_ : start);
    } else if (!hung_) {
        hungSince_ = start;
    }
    hung_ = !answer;
    lookIfDue();
}

void ClientCalls::lookIfDue() {
    if (look_ && clock_.now() - lastLook_ >= lookInterval_) {
        look_();
    }
}

ClientCalls::Time ClientCalls::stalledNow() const {
    return stalledBefore_ + (hung_ ? clock_.now() - hungSince_ : Time{0});
}

}  // namespace quarnel::automation
