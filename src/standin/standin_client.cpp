#include "standin/standin_client.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/text.h"
#include "engine/utf8.h"
#include "standin/client_rules.h"
#include "standin/windows1252.h"

namespace quarnel::standin {

namespace msg = automation::message;

namespace {

using Role = StandinClient::Role;

// The model's role of each part of the client's windows.
Role RoleOf(Part part) {
    switch (part) {
        case Part::Toolbar:
            return Role::Toolbar;
        case Part::Keyword:
            return Role::Keyword;
        case Part::Mdi:
            return Role::Mdi;
        case Part::RoomLog:
            return Role::RoomLog;
        case Part::RoomInput:
            return Role::RoomInput;
        case Part::ImText:
            return Role::ImText;
        case Part::ImSend:
            return Role::ImSend;
        default:
            return Role::Other;
    }
}

constexpr std::uintptr_t kEnter = 13;
constexpr std::uintptr_t kBackspace = 8;
constexpr std::uintptr_t kSpace = 32;

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return engine::AsciiLower(x) == engine::AsciiLower(y);
           });
}

// Window text stays in the client's code page throughout the model; it is converted only on its
// way into the transcript.
std::string Utf8(std::string_view ansi) {
    return engine::EncodeUtf8(FromWindows1252(ansi));
}

}  // namespace

// Serials start at 1, so 0 can stand for a window that does not exist.
std::uint64_t StandinClient::serialOf(HostWindow window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.serial;
}

// The test against 0 matters for a message posted to a missing window: it captured serial 0, and
// serialOf() still gives 0, so the two would otherwise match.
bool StandinClient::alive(HostWindow window, std::uint64_t serial) const {
    return serial != 0 && serialOf(window) == serial;
}

StandinClient::StandinClient(StandinSettings settings, const automation::Clock& clock)
    : settings_(std::move(settings)),
      clock_(clock),
      started_(clock.now()),
      transcript_(settings_.transcriptPath) {
    buildClient();
    for (int room = 1; room <= settings_.chatRooms; ++room) {
        openChatRoom(std::string(kRoomCaption) + std::to_string(room));
    }
}

HostWindow StandinClient::buildClient() {
    const HostWindow main =
        create(0, std::string(kMainClass), std::string(kMainCaption), Role::Main, true);
    addParts(main, kMainParts);
    return main;
}

void StandinClient::addParts(HostWindow top, std::span<const ClientPart> parts) {
    // Each part's parent: the last part one less deep, or the top window.
    std::vector<HostWindow> parents = {top};
    for (const ClientPart& p : parts) {
        parents.resize(static_cast<std::size_t>(p.depth) + 1);
        parents.push_back(addPart(parents.back(), p));
    }
}

HostWindow StandinClient::addPart(HostWindow parent, const ClientPart& p) {
    return create(parent, std::string(p.className), std::string(p.caption), RoleOf(p.part), false);
}

HostWindow StandinClient::openClient() {
    const HostWindow main = buildClient();
    changed();
    return main;
}

// The rotation keeps the order of the other windows: bringing C forward in A, B, C gives C, A, B.
// A handle that is not top-level changes nothing.
void StandinClient::bringToFront(HostWindow topLevel) {
    const auto it = std::find(topLevel_.begin(), topLevel_.end(), topLevel);
    if (it != topLevel_.end()) {
        std::rotate(topLevel_.begin(), it, std::next(it));
        changed();
    }
}

void StandinClient::raiseChild(HostWindow child) {
    if (!exists(child) || !exists(windows_.at(child).parent)) {
        return;
    }
    std::vector<HostWindow>& siblings = windows_.at(windows_.at(child).parent).children;
    const auto it = std::find(siblings.begin(), siblings.end(), child);
    if (it != siblings.end()) {
        std::rotate(siblings.begin(), it, std::next(it));
        changed();
    }
}

// Gives the topmost match among the direct children. A parent of 0 is never in windows_, so
// lookups can be chained without checking each step: a missing ancestor simply yields 0 at the
// end.
HostWindow StandinClient::childWithRole(HostWindow parent, Role role) const {
    const auto it = windows_.find(parent);
    if (it == windows_.end()) {
        return 0;
    }
    for (const HostWindow child : it->second.children) {
        if (windows_.at(child).role == role) {
            return child;
        }
    }
    return 0;
}

// Climbs until a window has no parent; gives 0 if the window it starts from does not exist.
HostWindow StandinClient::topOf(HostWindow window) const {
    while (window != 0 && exists(window) && windows_.at(window).parent != 0) {
        window = windows_.at(window).parent;
    }
    return exists(window) ? window : 0;
}

// Notices are top-level windows as well and may lie above the client, so the role decides, not the
// position.
HostWindow StandinClient::mainWindow() const {
    for (const HostWindow top : topLevel_) {
        if (windows_.at(top).role == Role::Main) {
            return top;
        }
    }
    return 0;
}

HostWindow StandinClient::mdiArea() const {
    return childWithRole(mainWindow(), Role::Mdi);
}

HostWindow StandinClient::keywordCombo() const {
    // The toolbar, the toolbar inside it, the combo box.
    HostWindow w = mainWindow();
    for (int depth = 0; depth < 3; ++depth) {
        w = childWithRole(w, Role::Toolbar);
    }
    return w;
}

HostWindow StandinClient::keywordBox() const {
    return childWithRole(keywordCombo(), Role::Keyword);
}

HostWindow StandinClient::openKeywordBox() {
    const HostWindow combo = keywordCombo();
    if (combo == 0 || keywordBox() != 0) {
        return keywordBox();
    }
    static_assert(kMainParts[3].part == Part::Keyword);
    const HostWindow keyword = addPart(combo, kMainParts[3]);
    changed();
    return keyword;
}

HostWindow StandinClient::create(HostWindow parent, std::string className, std::string caption,
                                 Role role, bool onTop) {
    HostWindow handle = nextHandle_;
    // The handles that have rested long enough are the oldest ones.
    const auto rested = std::find_if(freed_.begin(), freed_.end(), [this](const auto& f) {
        return f.second + kHandleRest > clock_.now();
    });
    if (rested != freed_.begin() && reuse_ && reuse_()) {
        const auto given = newestFirst_ ? std::prev(rested) : freed_.begin();
        handle = given->first;
        freed_.erase(given);
    } else {
        nextHandle_ += 2;
    }
    Window w;
    w.handle = handle;
    w.serial = ++serials_;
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
    // A copy, because each nested destroy() erases its window from the very list being walked.
    const std::vector<HostWindow> children = it->second.children;
    for (const HostWindow child : children) {
        destroy(child);
    }
    // The parent must be read before the entry is erased below. Children are destroyed first, so
    // their handles enter freed_ ahead of their parent's.
    const HostWindow parent = it->second.parent;
    std::vector<HostWindow>& siblings = parent == 0 ? topLevel_ : windows_.at(parent).children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    windows_.erase(window);
    freed_.emplace_back(window, clock_.now());
}

HostWindow StandinClient::openChatRoom(const std::string& caption) {
    const HostWindow mdi = mdiArea();
    if (mdi == 0) {
        return 0;
    }
    const HostWindow room = create(mdi, std::string(kChildClass), caption, Role::Room, true);
    addParts(room, kRoomParts);
    changed();
    return room;
}

HostWindow StandinClient::addMdiChild(const std::string& caption,
                                      const std::vector<std::string>& classes) {
    const HostWindow mdi = mdiArea();
    if (mdi == 0) {
        return 0;
    }
    const HostWindow child = create(mdi, std::string(kChildClass), caption, Role::Other, true);
    for (const auto& className : classes) {
        create(child, className, "", Role::Other, false);
    }
    changed();
    return child;
}

HostWindow StandinClient::openImWindow(const std::string& screenName) {
    const HostWindow mdi = mdiArea();
    if (mdi == 0) {
        return 0;
    }
    const HostWindow im =
        create(mdi, std::string(kChildClass), std::string(kImCaption), Role::ImWindow, true);
    windows_.at(im).screenName = screenName;
    for (std::size_t part = 0; part < kImParts.size(); ++part) {
        addImPart(im, part);
    }
    changed();
    return im;
}

void StandinClient::addImPart(HostWindow im, std::size_t part) {
    addPart(im, kImParts.at(part));
}

void StandinClient::buildImWindow(HostWindow mdi, std::uint64_t mdiSerial,
                                  const std::string& screenName, std::uint64_t link) {
    // The client the link was typed into may have closed meanwhile, and its handle gone to
    // a window of another client since.
    if (!alive(mdi, mdiSerial)) {
        return;
    }
    const HostWindow im =
        create(mdi, std::string(kChildClass), std::string(kImCaption), Role::ImWindow, true);
    windows_.at(im).screenName = screenName;
    windows_.at(im).link = link;
    changed();
    for (std::size_t part = 0; part < kImParts.size(); ++part) {
        later(kImBuildStep * static_cast<int>(part + 1), [this, im, part, serial = serialOf(im)] {
            if (alive(im, serial)) {
                addImPart(im, part);
                changed();
            }
        });
    }
}

HostWindow StandinClient::showNotice(HostWindow answers) {
    const HostWindow notice =
        create(0, std::string(kNoticeClass), std::string(kNoticeCaption), Role::Notice, true);
    windows_.at(notice).answers = answers;
    create(notice, "Button", "OK", Role::NoticeButton, false);
    changed();
    return notice;
}

void StandinClient::closeClientInSteps(HostWindow main) {
    const HostWindow mdi = childWithRole(main, Role::Mdi);
    if (mdi == 0) {
        closeWindow(main);
        return;
    }
    const std::vector<HostWindow> children = windows_.at(mdi).children;
    for (const HostWindow child : children) {
        destroy(child);
    }
    closing_.push_back(main);
    later(std::chrono::nanoseconds(0), [this] { finishClosing(); });
    changed();
}

void StandinClient::finishClosing() {
    if (closing_.empty()) {
        return;
    }
    for (const HostWindow main : std::exchange(closing_, {})) {
        destroy(main);
    }
    changed();
}

void StandinClient::closeWindow(HostWindow window) {
    destroy(window);
    changed();
}

// Covers the topmost client only, whereas imWindows() goes through every client.
std::vector<HostWindow> StandinClient::rooms() const {
    std::vector<HostWindow> result;
    const HostWindow mdi = mdiArea();
    if (mdi == 0) {
        return result;
    }
    for (const HostWindow child : windows_.at(mdi).children) {
        if (windows_.at(child).role == Role::Room) {
            result.push_back(child);
        }
    }
    return result;
}

HostWindow StandinClient::notice() const {
    const std::vector<HostWindow> shown = notices();
    return shown.empty() ? 0 : shown.front();
}

std::vector<HostWindow> StandinClient::notices() const {
    std::vector<HostWindow> result;
    for (const HostWindow top : topLevel_) {
        if (windows_.at(top).role == Role::Notice) {
            result.push_back(top);
        }
    }
    return result;
}

// The room must exist, as windows_.at() throws otherwise; a room without an input box gives 0.
HostWindow StandinClient::roomInput(HostWindow room) const {
    for (const HostWindow child : windows_.at(room).children) {
        if (windows_.at(child).role == Role::RoomInput) {
            return child;
        }
    }
    return 0;
}

// Setting the text replaces whatever was in the box, so the Enter that follows sends this line
// alone. Both go straight to handle(), past any hang and the queue.
void StandinClient::typeLine(HostWindow room, const std::string& ansiLine) {
    const HostWindow input = roomInput(room);
    handle(input, msg::kSetText, 0, &ansiLine);
    handle(input, msg::kChar, kEnter, nullptr);
}

void StandinClient::dismissNotice() {
    const HostWindow dialog = notice();
    if (dialog == 0) {
        return;
    }
    for (const HostWindow child : windows_.at(dialog).children) {
        if (windows_.at(child).role == Role::NoticeButton) {
            // A person's keys, not messages sent from outside: they never wait.
            handle(child, msg::kKeyDown, kSpace, nullptr);
            handle(child, msg::kKeyUp, kSpace, nullptr);
            // Leaving here is necessary: the key's release closed the dialog, and with it went the
            // list of children this loop walks.
            return;
        }
    }
}

bool StandinClient::editIm(HostWindow imWindow, const std::string& ansiText) {
    const HostWindow box = childWithRole(imWindow, Role::ImText);
    if (box == 0) {
        return false;
    }
    windows_.at(box).text = ansiText;
    changed();
    return true;
}

// Appends to the text already there, where kSetText would replace it.
bool StandinClient::typeIntoIm(HostWindow imWindow, const std::string& ansiText) {
    const HostWindow box = childWithRole(imWindow, Role::ImText);
    if (box == 0) {
        return false;
    }
    windows_.at(box).text += ansiText;
    changed();
    return true;
}

std::vector<HostWindow> StandinClient::imWindows() const {
    std::vector<HostWindow> result;
    for (const HostWindow top : topLevel_) {
        // Top-level windows without an MDI area, such as notices, are skipped here.
        const HostWindow mdi = childWithRole(top, Role::Mdi);
        if (mdi == 0) {
            continue;
        }
        for (const HostWindow child : windows_.at(mdi).children) {
            if (windows_.at(child).role == Role::ImWindow) {
                result.push_back(child);
            }
        }
    }
    return result;
}

// Class names match in any case, captions only exactly, and an unset name matches every window. If
// `after` is not among the siblings, for instance because it has closed since, the search ends
// with 0 and does not start over from the first.
HostWindow StandinClient::findAmong(const std::vector<HostWindow>& siblings, HostWindow after,
                                    automation::WindowName className,
                                    automation::WindowName caption) const {
    auto from = siblings.begin();
    if (after != 0) {
        from = std::find(siblings.begin(), siblings.end(), after);
        if (from == siblings.end()) {
            return 0;
        }
        ++from;
    }
    for (auto it = from; it != siblings.end(); ++it) {
        const Window& w = windows_.at(*it);
        if ((!className || SameIgnoringCase(w.className, *className)) &&
            (!caption || w.caption == *caption)) {
            return *it;
        }
    }
    return 0;
}

HostWindow StandinClient::findNextWindow(HostWindow after, automation::WindowName className,
                                         automation::WindowName caption) {
    return findAmong(topLevel_, after, className, caption);
}

HostWindow StandinClient::findChild(HostWindow parent, HostWindow after,
                                    automation::WindowName className,
                                    automation::WindowName caption) {
    if (onSearch_ && windows_.count(parent) != 0) {
        onSearch_(parent, after);
    }
    const auto it = windows_.find(parent);
    if (parent == 0 || it == windows_.end()) {
        return 0;
    }
    return findAmong(it->second.children, after, className, caption);
}

automation::Answer StandinClient::sendMessage(HostWindow window, std::uint32_t msg,
                                              std::uintptr_t wParam, std::intptr_t) {
    return answer(window, msg, wParam, std::nullopt);
}

automation::Answer StandinClient::sendText(HostWindow window, std::uint32_t msg,
                                           std::uintptr_t wParam, const std::string& ansiText) {
    return answer(window, msg, wParam, ansiText);
}

std::optional<std::string> StandinClient::getText(HostWindow window) {
    if (!answer(window, msg::kGetText, 0, std::nullopt)) {
        return std::nullopt;
    }
    return exists(window) ? windows_.at(window).text : std::string();
}

automation::Answer StandinClient::answer(HostWindow window, std::uint32_t msg,
                                         std::uintptr_t wParam, std::optional<std::string> text) {
    // A message is answered only once the client has finished what it was doing.
    finishClosing();
    if (!exists(window)) {
        return 0;
    }
    using std::chrono::nanoseconds;
    const nanoseconds now = clock_.now();
    nanoseconds hang = busyUntil_ > now ? busyUntil_ - now : nanoseconds(0);
    if (hangs_) {
        hang += hangs_(window, msg);
    } else if (msg == msg::kLButtonUp && windows_.at(window).role == Role::ImSend) {
        hang += settings_.hangOnClick;
    }
    if (hang > nanoseconds(0)) {
        busyUntil_ = now + hang;
        const nanoseconds waited = std::min<nanoseconds>(hang, automation::kAnswerBound);
        if (blocking_) {
            blocking_(waited);
        }
        if (hang >= automation::kAnswerBound) {
            // The sender stops waiting; the client handles the message when it is free.
            const nanoseconds rest =
                busyUntil_ > clock_.now() ? busyUntil_ - clock_.now() : nanoseconds(0);
            later(rest, [this, window, msg, wParam, text, serial = serialOf(window)] {
                if (alive(window, serial)) {
                    handle(window, msg, wParam, text ? &*text : nullptr);
                }
            });
            return std::nullopt;
        }
    }
    return handle(window, msg, wParam, text ? &*text : nullptr);
}

// Returns before the message has any effect, even with no delay: it waits for processPending().
// The serial is taken at posting time, so a message posted to a window that does not exist is
// queued and then dropped.
void StandinClient::postMessage(HostWindow window, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t) {
    if (window == 0) {
        return;
    }
    later(
        std::chrono::nanoseconds(0),
        [this, window, msg, wParam, serial = serialOf(window)] {
            // A window's posted messages go with it.
            if (alive(window, serial)) {
                handle(window, msg, wParam, nullptr);
            }
        },
        true);
}

std::string StandinClient::toAnsi(std::u16string_view text) {
    return ToWindows1252(text);
}

std::u16string StandinClient::fromAnsi(std::string_view ansi) {
    return FromWindows1252(ansi);
}

// Applies a message to the model at once, with no regard to hangs; those are the concern of
// answer() and processPending().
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
            // The length is in bytes of the code page, one per character.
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
                // A release counts as a click only after a press, and the mark is cleared first so
                // that a second release does nothing.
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
                // This destroys the button along with its dialog, so w must not be touched
                // afterwards.
                closeWindow(w.parent);
            }
            return 0;
        case msg::kClose:
            // Only Instant Message windows and notices obey a close message; rooms and main
            // windows stay open.
            if (w.role == Role::ImWindow || w.role == Role::Notice) {
                closeWindow(window);
            }
            return 0;
        default:
            return 0;
    }
}

// Edits the text of the three kinds of box that take typing. Enter submits a room's line or a
// keyword and empties the box; in a message's text box it adds nothing. Control characters other
// than Enter and Backspace are dropped.
void StandinClient::typed(Window& w, char c) {
    if (w.role != Role::RoomInput && w.role != Role::Keyword && w.role != Role::ImText) {
        return;
    }
    if (static_cast<unsigned char>(c) == kEnter) {
        if (w.role == Role::RoomInput) {
            // The copy is needed as the box is emptied before the line is used. The room keeps the
            // line in the client's code page, the transcript gets it in UTF-8.
            const std::string line = w.text;
            w.text.clear();
            windows_.at(w.parent).lines.push_back(line);
            record("chat", {Utf8(line)});
        } else if (w.role == Role::Keyword) {
            const std::string link = w.text;
            w.text.clear();
            openLink(w.handle, link);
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

void StandinClient::openLink(HostWindow keyword, const std::string& typed) {
    // The window opens in the client whose keyword box the link was typed into.
    const HostWindow mdi = childWithRole(topOf(keyword), Role::Mdi);
    if (auto screenName = ImLinkScreenName(typed)) {
        const std::uint64_t link = ++linksOpened_;
        later(delay(Delay::OpeningWindow),
              [this, mdi, link, serial = serialOf(mdi), name = std::move(*screenName)] {
                  buildImWindow(mdi, serial, name, link);
              });
    }
}

// Only the send icon of an Instant Message window does anything; other icons, and the button of a
// notice, are ignored.
void StandinClient::clicked(HostWindow icon) {
    const Window& w = windows_.at(icon);
    if (w.parent == 0 || windows_.at(w.parent).role != Role::ImWindow) {
        return;
    }
    const HostWindow im = w.parent;
    if (w.role != Role::ImSend) {
        return;
    }
    // The text is taken at the moment of the click, so typing during the delivery delay does not
    // change what is sent.
    std::string text;
    for (const HostWindow child : windows_.at(im).children) {
        if (windows_.at(child).role == Role::ImText) {
            text = windows_.at(child).text;
            break;
        }
    }
    later(delay(Delay::Delivering), [this, im, text, serial = serialOf(im)] {
        if (alive(im, serial)) {
            deliver(im, text);
        }
    });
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
        showNotice(imWindow);
        if (closesWithNotice_ && closesWithNotice_()) {
            closeWindow(imWindow);
        }
    } else {
        closeWindow(imWindow);
    }
}

void StandinClient::setOffline(const std::string& screenName, bool offline) {
    if (offline) {
        settings_.offline.insert(screenName);
    } else {
        // Removes every spelling with the same key: marking "joe smith" online also clears
        // "JoeSmith", where a plain erase would miss it.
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
    // Events due at the same time stay in the order they were queued, as a multimap inserts equal
    // keys after those present. The listener is called afterwards, so nextDue() already counts the
    // new event.
    pending_.emplace(clock_.now() + delay, Event{std::move(action), posted});
    if (onQueued_) {
        onQueued_();
    }
}

std::optional<std::chrono::nanoseconds> StandinClient::nextDue() const {
    if (pending_.empty()) {
        return std::nullopt;
    }
    // Nothing runs during a hang, so an event due at 100 ms with the client busy until 250 ms
    // counts as due at 250 ms.
    return std::max(pending_.begin()->first, busyUntil_);
}

std::chrono::nanoseconds StandinClient::delay(Delay what) const {
    return delays_ ? delays_(what) : std::chrono::nanoseconds(settings_.latency);
}

void StandinClient::processPending() {
    // The time is read once for the whole pass. An action that queues something without delay gets
    // it run in this same pass if the clock has not moved, and in a later one if it has.
    const std::chrono::nanoseconds now = clock_.now();
    if (now < busyUntil_) {
        return;  // hanging
    }
    while (!pending_.empty() && pending_.begin()->first <= now) {
        auto next = pending_.begin();
        if (order_) {
            const auto due = static_cast<std::size_t>(
                std::distance(pending_.begin(), pending_.upper_bound(now)));
            // The index is capped at the last due event: with three due, a pick of 5 runs the
            // third. The loop condition ensures at least one is due, so due - 1 cannot wrap.
            std::advance(next, static_cast<std::ptrdiff_t>(std::min(order_(due), due - 1)));
            if (next->second.posted) {
                // Events of one time keep the order they were queued in.
                next = std::find_if(pending_.begin(), next,
                                    [](const auto& event) { return event.second.posted; });
            }
        }
        // The event leaves the queue before it runs, so an action that queues more events or calls
        // processPending() again cannot meet it a second time.
        const auto action = std::move(next->second.action);
        pending_.erase(next);
        action();
    }
}

std::chrono::milliseconds StandinClient::elapsed() const {
    // The cast cuts off fractions: 1.9 ms counts as 1 ms.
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
