#include "standin/standin_client.h"

#include <algorithm>
#include <iterator>

#include "engine/text.h"
#include "engine/utf8.h"
#include "standin/client_rules.h"
#include "standin/windows1252.h"

namespace quarnel::standin {

namespace msg = automation::message;

namespace {

constexpr std::uintptr_t kEnter = 13;
constexpr std::uintptr_t kBackspace = 8;
constexpr std::uintptr_t kSpace = 32;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return engine::AsciiLower(x) == engine::AsciiLower(y);
           });
}

std::string Utf8(std::string_view ansi) {
    return engine::EncodeUtf8(FromWindows1252(ansi));
}

}  // namespace

StandinClient::StandinClient(StandinSettings settings, const automation::Clock& clock)
    : settings_(std::move(settings)),
      clock_(clock),
      started_(clock.now()),
      transcript_(settings_.transcriptPath) {
    main_ = create(0, "AOL Frame25", "America  Online", Role::Main, true);
    const HostWindow toolbar = create(main_, "AOL Toolbar", "", Role::Toolbar, false);
    const HostWindow inner = create(toolbar, "_AOL_Toolbar", "", Role::Toolbar, false);
    const HostWindow combo = create(inner, "_AOL_Combobox", "", Role::Toolbar, false);
    keyword_ = create(combo, "Edit", "", Role::Keyword, false);
    mdi_ = create(main_, "MDIClient", "", Role::Mdi, false);
    for (int room = 1; room <= settings_.chatRooms; ++room) {
        openChatRoom("Town Square - Lobby " + std::to_string(room));
    }
}

HostWindow StandinClient::create(HostWindow parent, std::string className, std::string caption,
                                 Role role, bool onTop) {
    const HostWindow handle = nextHandle_;
    nextHandle_ += 2;
    Window w;
    w.handle = handle;
    w.className = std::move(className);
    w.caption = std::move(caption);
    w.parent = parent;
    w.role = role;
    windows_.emplace(handle, std::move(w));
    std::vector<HostWindow>& siblings = parent == 0 ? topLevel_ : windows_.at(parent).children;
    if (onTop) {
        siblings.insert(siblings.begin(), handle);
    } else {
        siblings.push_back(handle);
    }
    return handle;
}

void StandinClient::destroy(HostWindow window) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) {
        return;
    }
    const std::vector<HostWindow> children = it->second.children;
    for (const HostWindow child : children) {
        destroy(child);
    }
    const HostWindow parent = it->second.parent;
    std::vector<HostWindow>& siblings = parent == 0 ? topLevel_ : windows_.at(parent).children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    windows_.erase(window);
}

HostWindow StandinClient::openChatRoom(const std::string& caption) {
    const HostWindow room = create(mdi_, "AOL Child", caption, Role::Room, true);
    create(room, "RICHCNTL", "", Role::RoomLog, false);
    create(room, "RICHCNTL", "", Role::RoomInput, false);
    create(room, "_AOL_Listbox", "", Role::Other, false);
    create(room, "_AOL_Icon", "Send", Role::Other, false);
    create(room, "_AOL_Static", "People Here: 1", Role::Other, false);
    changed();
    return room;
}

HostWindow StandinClient::addMdiChild(const std::string& caption,
                                      const std::vector<std::string>& classes) {
    const HostWindow child = create(mdi_, "AOL Child", caption, Role::Other, true);
    for (const auto& className : classes) {
        create(child, className, "", Role::Other, false);
    }
    changed();
    return child;
}

HostWindow StandinClient::openImWindow(const std::string& screenName) {
    const HostWindow im = create(mdi_, "AOL Child", std::string(kImCaption), Role::ImWindow, true);
    windows_.at(im).screenName = screenName;
    for (std::size_t part = 0; part < kImParts.size(); ++part) {
        addImPart(im, part);
    }
    changed();
    return im;
}

void StandinClient::addImPart(HostWindow im, std::size_t part) {
    const ImPart& p = kImParts.at(part);
    create(im, std::string(p.className), std::string(p.caption),
           p.text   ? Role::ImText
           : p.send ? Role::ImSend
                    : Role::Other,
           false);
}

void StandinClient::buildImWindow(const std::string& screenName) {
    const HostWindow im = create(mdi_, "AOL Child", std::string(kImCaption), Role::ImWindow, true);
    windows_.at(im).screenName = screenName;
    changed();
    for (std::size_t part = 0; part < kImParts.size(); ++part) {
        later(kImBuildStep * static_cast<int>(part + 1), [this, im, part] {
            if (exists(im)) {
                addImPart(im, part);
                changed();
            }
        });
    }
}

HostWindow StandinClient::showNotice() {
    const HostWindow notice =
        create(0, std::string(kNoticeClass), std::string(kNoticeCaption), Role::Notice, true);
    create(notice, "Button", "OK", Role::NoticeButton, false);
    changed();
    return notice;
}

void StandinClient::closeWindow(HostWindow window) {
    destroy(window);
    changed();
}

std::vector<HostWindow> StandinClient::rooms() const {
    std::vector<HostWindow> result;
    for (const HostWindow child : windows_.at(mdi_).children) {
        if (windows_.at(child).role == Role::Room) {
            result.push_back(child);
        }
    }
    return result;
}

HostWindow StandinClient::notice() const {
    for (const HostWindow top : topLevel_) {
        if (windows_.at(top).role == Role::Notice) {
            return top;
        }
    }
    return 0;
}

HostWindow StandinClient::roomInput(HostWindow room) const {
    for (const HostWindow child : windows_.at(room).children) {
        if (windows_.at(child).role == Role::RoomInput) {
            return child;
        }
    }
    return 0;
}

void StandinClient::typeLine(HostWindow room, const std::string& ansiLine) {
    const HostWindow input = roomInput(room);
    sendText(input, msg::kSetText, 0, ansiLine);
    sendMessage(input, msg::kChar, kEnter, 0);
}

void StandinClient::dismissNotice() {
    const HostWindow dialog = notice();
    if (dialog == 0) {
        return;
    }
    for (const HostWindow child : windows_.at(dialog).children) {
        if (windows_.at(child).role == Role::NoticeButton) {
            sendMessage(child, msg::kKeyDown, kSpace, 0);
            sendMessage(child, msg::kKeyUp, kSpace, 0);
            return;
        }
    }
}

std::vector<HostWindow> StandinClient::imWindows() const {
    std::vector<HostWindow> result;
    for (const HostWindow child : windows_.at(mdi_).children) {
        if (windows_.at(child).role == Role::ImWindow) {
            result.push_back(child);
        }
    }
    return result;
}

HostWindow StandinClient::findWindow(automation::WindowName className,
                                     automation::WindowName caption) {
    for (const HostWindow handle : topLevel_) {
        const Window& w = windows_.at(handle);
        if ((!className || SameIgnoringCase(w.className, *className)) &&
            (!caption || w.caption == *caption)) {
            return handle;
        }
    }
    return 0;
}

HostWindow StandinClient::findChild(HostWindow parent, HostWindow after,
                                    automation::WindowName className,
                                    automation::WindowName caption) {
    const auto it = windows_.find(parent);
    if (parent == 0 || it == windows_.end()) {
        return 0;
    }
    const std::vector<HostWindow>& children = it->second.children;
    auto from = children.begin();
    if (after != 0) {
        from = std::find(children.begin(), children.end(), after);
        if (from == children.end()) {
            return 0;
        }
        ++from;
    }
    for (auto child = from; child != children.end(); ++child) {
        const Window& w = windows_.at(*child);
        if ((!className || SameIgnoringCase(w.className, *className)) &&
            (!caption || w.caption == *caption)) {
            return *child;
        }
    }
    return 0;
}

std::intptr_t StandinClient::sendMessage(HostWindow window, std::uint32_t msg,
                                         std::uintptr_t wParam, std::intptr_t) {
    return handle(window, msg, wParam, nullptr);
}

std::intptr_t StandinClient::sendText(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                      const std::string& ansiText) {
    return handle(window, msg, wParam, &ansiText);
}

void StandinClient::postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t) {
    if (window == 0) {
        return;
    }
    later(
        std::chrono::nanoseconds(0),
        [this, window, msg, wParam] { handle(window, msg, wParam, nullptr); }, true);
}

std::string StandinClient::toAnsi(std::u16string_view text) {
    return ToWindows1252(text);
}

std::intptr_t StandinClient::handle(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                    const std::string* text) {
    const auto it = windows_.find(window);
    if (window == 0 || it == windows_.end()) {
        return 0;
    }
    Window& w = it->second;
    switch (msg) {
        case msg::kSetText:
            if (text != nullptr) {
                w.text = *text;
                changed();
            }
            return 1;
        case msg::kGetTextLength:
            return static_cast<std::intptr_t>(w.text.size());
        case msg::kChar:
            if (wParam < 256) {
                typed(w, static_cast<char>(static_cast<unsigned char>(wParam)));
            }
            return 0;
        case msg::kLButtonDown:
            w.pressed = true;
            return 0;
        case msg::kLButtonUp:
            if (w.pressed) {
                w.pressed = false;
                clicked(window);
            }
            return 0;
        case msg::kKeyDown:
            if (wParam == kSpace && w.role == Role::NoticeButton) {
                w.pressed = true;
            }
            return 0;
        case msg::kKeyUp:
            if (wParam == kSpace && w.role == Role::NoticeButton && w.pressed) {
                closeWindow(w.parent);
            }
            return 0;
        case msg::kClose:
            if (w.role == Role::ImWindow || w.role == Role::Notice) {
                closeWindow(window);
            }
            return 0;
        default:
            return 0;
    }
}

void StandinClient::typed(Window& w, char c) {
    if (w.role != Role::RoomInput && w.role != Role::Keyword && w.role != Role::ImText) {
        return;
    }
    if (static_cast<unsigned char>(c) == kEnter) {
        if (w.role == Role::RoomInput) {
            const std::string line = w.text;
            w.text.clear();
            windows_.at(w.parent).lines.push_back(line);
            record("chat", {Utf8(line)});
        } else if (w.role == Role::Keyword) {
            const std::string link = w.text;
            w.text.clear();
            openLink(link);
        }
    } else if (static_cast<unsigned char>(c) == kBackspace) {
        if (!w.text.empty()) {
            w.text.pop_back();
        }
    } else if (static_cast<unsigned char>(c) >= kSpace) {
        w.text += c;
    }
    changed();
}

void StandinClient::openLink(const std::string& typed) {
    if (auto screenName = ImLinkScreenName(typed)) {
        later(delay(Delay::OpeningWindow),
              [this, name = std::move(*screenName)] { buildImWindow(name); });
    }
}

void StandinClient::clicked(HostWindow icon) {
    const Window& w = windows_.at(icon);
    if (w.parent == 0 || windows_.at(w.parent).role != Role::ImWindow) {
        return;
    }
    const HostWindow im = w.parent;
    if (w.role != Role::ImSend) {
        return;
    }
    std::string text;
    for (const HostWindow child : windows_.at(im).children) {
        if (windows_.at(child).role == Role::ImText) {
            text = windows_.at(child).text;
            break;
        }
    }
    later(delay(Delay::Delivering), [this, im, text] { deliver(im, text); });
}

void StandinClient::deliver(HostWindow imWindow, const std::string& text) {
    if (!exists(imWindow)) {
        return;
    }
    const std::string screenName = windows_.at(imWindow).screenName;
    const Delivery delivery = DeliveryTo(screenName, settings_.offline);
    TranscriptLine line = DeliveryLine(delivery, Utf8(screenName), Utf8(text));
    record(std::move(line.kind), std::move(line.fields));
    if (delivery == Delivery::Notice) {
        showNotice();
    } else {
        closeWindow(imWindow);
    }
}

void StandinClient::setOffline(const std::string& screenName, bool offline) {
    if (offline) {
        settings_.offline.insert(screenName);
    } else {
        std::erase_if(settings_.offline, [&](const std::string& name) {
            return ScreenNameKey(name) == ScreenNameKey(screenName);
        });
    }
    changed();
}

bool StandinClient::isOffline(const std::string& screenName) const {
    return IsOffline(screenName, settings_.offline);
}

void StandinClient::later(std::chrono::nanoseconds delay, std::function<void()> action,
                          bool posted) {
    pending_.emplace(clock_.now() + delay, Event{std::move(action), posted});
    if (onQueued_) {
        onQueued_();
    }
}

std::optional<std::chrono::nanoseconds> StandinClient::nextDue() const {
    if (pending_.empty()) {
        return std::nullopt;
    }
    return pending_.begin()->first;
}

std::chrono::nanoseconds StandinClient::delay(Delay what) const {
    return delays_ ? delays_(what) : std::chrono::nanoseconds(settings_.latency);
}

void StandinClient::processPending() {
    const std::chrono::nanoseconds now = clock_.now();
    while (!pending_.empty() && pending_.begin()->first <= now) {
        auto next = pending_.begin();
        if (order_) {
            const auto due = static_cast<std::size_t>(
                std::distance(pending_.begin(), pending_.upper_bound(now)));
            std::advance(next, static_cast<std::ptrdiff_t>(std::min(order_(due), due - 1)));
            if (next->second.posted) {
                // Events of one time keep the order they were queued in.
                next = std::find_if(pending_.begin(), next,
                                    [](const auto& event) { return event.second.posted; });
            }
        }
        const auto action = std::move(next->second.action);
        pending_.erase(next);
        action();
    }
}

std::chrono::milliseconds StandinClient::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now() - started_);
}

void StandinClient::record(std::string kind, std::vector<std::string> fields) {
    transcript_.add({elapsed(), std::move(kind), std::move(fields)});
}

void StandinClient::changed() {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace quarnel::standin
