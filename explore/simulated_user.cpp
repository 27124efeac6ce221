#include "explore/simulated_user.h"

#include <algorithm>
#include <utility>

#include "engine/text.h"
#include "standin/client_rules.h"

namespace quarnel::explore {

namespace msg = automation::message;
using core::ControlRole;
using standin::StandinClient;

SimulatedUser::SimulatedUser(std::vector<Action> actions, World world)
    : actions_(std::move(actions)),
      lifecycle_(world.lifecycle),
      client_(world.client),
      simulated_(world.simulated),
      ledger_(world.ledger),
      clock_(world.clock),
      start_(world.start),
      random_(world.random),
      more_(world.more),
      note_(std::move(world.note)),
      timed(std::move(world.timed)) {}

std::optional<std::chrono::milliseconds> SimulatedUser::nextAt() const {
    if (next_ >= actions_.size() || ledger_.programEnded) {
        return std::nullopt;
    }
    return actions_[next_].at;
}

void SimulatedUser::clientInFront() {
    clientDown_ = client_.keywordBox() == 0 || client_.mdiArea() == 0;
    if (clientDown_) {
        ledger_.markInFlight(&SendRecord::clientMissing);
    }
}

void SimulatedUser::onEvents() {
    if (secondClick_) {
        secondClick_ = false;
        if (core::FaderForm* form = lifecycle_.imFader(); form == lastImFader_ && Shown(form)) {
            const std::string what = "send IM to " + secondName_ + " again (a double click)";
            note(what);
            timed(what, SendBound(), [&] { clickSend(*form, secondName_, secondText_); });
        }
        return;
    }
    if (next_ < actions_.size() && actions_[next_].at <= now()) {
        // A copy: a reaction may be added while it runs.
        const Action a = actions_[next_++];
        perform(a);
    }
}

void SimulatedUser::perform(const Action& a) {
    if (ledger_.programEnded) {
        return;
    }
    note(What(a));
    const bool send = a.kind == ActionKind::SendIm || a.kind == ActionKind::DoubleSendIm;
    const Duration bound = send ? SendBound()
                           : a.kind == ActionKind::HoldUp
                               ? Duration(std::chrono::seconds(HoldUpSeconds(a))) + kAnnouncingBound
                               : kAnnouncingBound;
    timed(What(a), bound, [&] { doAction(a); });
}

void SimulatedUser::react(Action a) {
    // After the actions due no later, so that the plan's order stays.
    const auto at =
        std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(), a,
                         [](const Action& x, const Action& y) { return x.at < y.at; });
    actions_.insert(at, a);
}

void SimulatedUser::windowClaimed(HostWindow window) {
    if (simulated_.traits.userEditsAfterClicks &&
        std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
        // A key pressed in the window as it comes, before the program fills it.
        react({std::chrono::duration_cast<std::chrono::milliseconds>(now()) +
                   std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random_)),
               ActionKind::UserEditsWindow, 25, window});
    }
}

void SimulatedUser::sendClicked(const SendRecord& s, HostWindow window) {
    // Another send in flight in another client.
    const auto other =
        std::find_if(ledger_.sends.begin(), ledger_.sends.end(), [&](const SendRecord& o) {
            return &o != &s && !o.ended && o.client != 0 && o.client != s.client &&
                   client_.exists(o.client);
        });
    if (other == ledger_.sends.end() && simulated_.traits.reuse &&
        simulated_.traits.newestHandleFirst &&
        std::uniform_int_distribution<int>(0, 3)(more_) == 0) {
        // The user drags the fader as the click waits: the program does not see its window
        // go, and a notice that comes meanwhile may get its handle.
        react({std::chrono::duration_cast<std::chrono::milliseconds>(now()) +
                   std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 500)(more_)),
               ActionKind::HoldUp, 2 * std::uniform_int_distribution<int>(0, 6)(more_)});
    }
    if (other != ledger_.sends.end()) {
        // The user drags the fader as the click waits, then opens an IM of their own in the
        // other client.
        react({std::chrono::duration_cast<std::chrono::milliseconds>(now()) +
                   std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 2000)(random_)),
               ActionKind::HoldUp, 2 * std::uniform_int_distribution<int>(2, 5)(random_) + 1,
               other->client});
    }
    if (simulated_.traits.userEditsAfterClicks &&
        std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
        // A person at the keyboard edits the window after its click, before or after the
        // program has waited as long as it waits for the answer.
        const auto after = std::chrono::milliseconds(std::uniform_int_distribution<long long>(
            0, (ClientAutomation::kDeliveryTimeout + 5s).count())(random_));
        react({std::chrono::duration_cast<std::chrono::milliseconds>(now()) + after,
               ActionKind::UserEditsWindow, std::uniform_int_distribution<int>(0, 99)(random_),
               window});
    }
}

void SimulatedUser::linkWindowCame(HostWindow w, std::size_t send) {
    if (!emptyWindowNext_) {
        return;
    }
    // The user's empty window comes with it: no one can tell which is which.
    emptyWindowNext_ = false;
    opening_ = true;
    // Addressed as the link's is: were the link's closed before the program saw
    // either, the user's would be all there is, and taken for it.
    // In the client the link's came in, whichever is in front.
    const HostWindow front = client_.mainWindow();
    HostWindow main = w;
    while (client_.window(main).parent != 0) {
        main = client_.window(main).parent;
    }
    client_.bringToFront(main);
    const HostWindow own = client_.openImWindow(client_.window(w).screenName);
    client_.bringToFront(front);
    opening_ = false;
    ledger_.userWindows.insert(own);
    ledger_.knownWindows.insert(own);
    ledger_.bornAt[own] = clock_.now();
    ledger_.bornAtWalk[own] = ledger_.walks;
    ledger_.sends[send].userWindowWithLink = true;
    note("the user's empty window " + Hex(own) + " comes with " + Hex(w));
}

void SimulatedUser::clickSend(core::FaderForm& form, const std::string& name,
                              const std::string& text) {
    ledger_.nameOfText[text] = name;
    SendRecord record;
    record.name = name;
    record.text = text;
    record.form = formCount_;
    // A click on a window that has begun to close.
    record.stoppedFirst = closedForm_ == formCount_ || ledger_.programEnded;
    record.clientMissing = clientDown_ || client_.keywordBox() == 0 || client_.mdiArea() == 0 ||
                           client_.closingClient();
    record.clientHung = client_.hanging();
    ledger_.sends.push_back(std::move(record));
    note("send " + std::to_string(ledger_.sends.size()) + " to " + name + " is clicked");
    form.click(ControlRole::SendIm);
}

void SimulatedUser::doAction(const Action& a) {
    // A client that hangs takes nothing from the user either.
    const bool userInput =
        a.kind == ActionKind::UserOpensIm || a.kind == ActionKind::UserTypesIntoIm ||
        a.kind == ActionKind::UserEditsWindow || a.kind == ActionKind::UserClosesIm ||
        a.kind == ActionKind::StrayNotice || a.kind == ActionKind::DismissNotice;
    if (userInput && client_.hanging()) {
        return;
    }
    switch (a.kind) {
        case ActionKind::OpenImFader:
            openImFader();
            return;
        case ActionKind::SendIm:
        case ActionKind::DoubleSendIm:
            sendIm(a);
            return;
        case ActionKind::CloseImFader:
            closeImFader();
            return;
        case ActionKind::SendChat:
            sendChat();
            return;
        case ActionKind::UserOpensIm:
            userOpensIm(a);
            return;
        case ActionKind::UserOpensEmptyIm:
            emptyWindowNext_ = true;
            return;
        case ActionKind::UserTypesIntoIm:
            userTypesIntoIm(a);
            return;
        case ActionKind::UserClosesIm:
            userClosesIm(a);
            return;
        case ActionKind::StrayNotice:
            client_.showNotice();
            return;
        case ActionKind::DismissNotice:
            dismissNotice();
            return;
        case ActionKind::SecondClient:
            secondClient();
            return;
        case ActionKind::ClientCloses:
            clientCloses(a);
            return;
        case ActionKind::ClientReopens:
            clientReopens();
            return;
        case ActionKind::EndProgram:
            endProgram();
            return;
        case ActionKind::HoldUp:
            holdUp(a);
            return;
        case ActionKind::UserEditsWindow:
            userEdits(a.window, a.arg / 25);
            return;
    }
}

void SimulatedUser::openImFader() {
    if (core::FaderForm* chat = lifecycle_.chatFader(); Shown(chat) && !lifecycle_.imFader()) {
        ++formCount_;
        chat->click(ControlRole::OpenImFader);
    }
}

void SimulatedUser::holdUp(const Action& a) {
    // The program handles none of its events meanwhile; the client goes on with its own.
    const Duration until = clock_.now() + std::chrono::seconds(HoldUpSeconds(a));
    for (SendRecord& s : ledger_.sends) {
        if (!s.ended || s.linkOpen) {
            s.eventsHeldFrom = clock_.now();
            s.eventsHeldUntil = until;
        }
    }
    // A notice or an Instant Message of the user's that comes once the handle of a window
    // that went meanwhile has rested gets that handle, while the program is kept from seeing
    // the window go.
    const bool freedHandles = simulated_.traits.reuse && simulated_.traits.newestHandleFirst;
    constexpr Duration kNone = Duration::max();
    Duration noticeAt = kNone;
    while (clock_.now() < until) {
        const auto due = client_.nextDue();
        const Duration next =
            std::min(due ? std::clamp(*due, clock_.now(), until) : until, noticeAt);
        clock_.advance(next - clock_.now());
        if (clock_.now() >= noticeAt) {
            noticeAt = kNone;
            if (std::uniform_int_distribution<int>(0, 1)(more_) == 0) {
                note("a notice of the user's comes as a freed handle has rested");
                client_.showNotice();
            } else {
                note("the user opens an IM as a freed handle has rested");
                userOpensIm({a.at, ActionKind::UserOpensIm, 1});
            }
        }
        const std::size_t before = client_.imWindows().size();
        client_.processPending();
        if (freedHandles && noticeAt == kNone && client_.imWindows().size() < before) {
            noticeAt = clock_.now() + StandinClient::kHandleRest + std::chrono::milliseconds(1);
        }
    }
    if (a.arg % 2 == 1 && !client_.hanging()) {
        // An Instant Message of the user's own, with a draft, in the client named or the one
        // in front: it may get a handle that a window of the program's had, which the
        // program has not seen go.
        const HostWindow front = client_.mainWindow();
        if (a.window != 0 && client_.exists(a.window)) {
            client_.bringToFront(a.window);
        }
        userOpensIm({a.at, ActionKind::UserOpensIm, 1});
        client_.bringToFront(front);
    }
}

void SimulatedUser::sendIm(const Action& a) {
    // Numbered before anything nests: each send's text is its own.
    const int number = ++messages_;
    if (simulated_.traits.twoClients && a.arg % 2 == 1) {
        secondClient();  // the other client to the front
    }
    if (!lifecycle_.imFader()) {
        openImFader();
    }
    core::FaderForm* form = lifecycle_.imFader();
    if (!Shown(form) || ledger_.programEnded) {
        return;
    }
    const std::string name =
        asTyped(simulated_.traits.awayOften && a.arg % 3 == 0
                    ? kScreenNames.back()
                    : kScreenNames.at(static_cast<std::size_t>(a.arg) % kScreenNames.size()));
    form->setScreenName(Wide(name));
    form->setMessage(Wide("message " + std::to_string(number)));
    form->click(ControlRole::FadePlain);
    const std::string text = client_.toAnsi(form->markup());
    lastImFader_ = form;
    if (a.kind == ActionKind::DoubleSendIm) {
        secondClick_ = true;
        secondName_ = name;
        secondText_ = text;
    }
    clickSend(*form, name, text);
}

void SimulatedUser::closeImFader() {
    if (core::FaderForm* form = lifecycle_.imFader(); Shown(form)) {
        closedForm_ = formCount_;
        for (SendRecord& s : ledger_.sends) {
            if (s.form == formCount_) {
                ledger_.stoppedTexts.insert(s.text);
                s.stoppedFirst = s.stoppedFirst || !automation::Ended(s.state);
            }
        }
        form->click(ControlRole::Close);
    }
}

std::string SimulatedUser::asTyped(const std::string& name) {
    if (!simulated_.traits.namesAsTyped) {
        return name;
    }
    std::string typed = name;
    switch (std::uniform_int_distribution<int>(0, 6)(more_)) {
        case 0:
            typed = " " + name;
            break;
        case 1:
            typed = name + "  ";
            break;
        case 2:  // 16 characters, the most the box takes
            typed = " " + name + std::string(15 - name.size(), ' ');
            break;
        case 3:
            std::transform(typed.begin(), typed.end(), typed.begin(),
                           [](char c) { return engine::AsciiLower(c); });
            break;
        case 4:
            std::erase(typed, ' ');
            break;
        default:
            break;
    }
    return typed;
}

void SimulatedUser::sendChat() {
    if (core::FaderForm* chat = lifecycle_.chatFader(); Shown(chat)) {
        simulated_.troubleRoom();
        chat->click(ControlRole::FadeWavy);
        chat->click(ControlRole::SendChat);
        simulated_.roomCalm();
    }
}

void SimulatedUser::userOpensIm(const Action& a) {
    const std::string name = kScreenNames.at(static_cast<std::size_t>(a.arg) % kScreenNames.size());
    // An empty window looks like the one a link opens: the user opens one only
    // while no link of the program's waits for its window.
    const bool linkWaits = std::any_of(ledger_.sends.begin(), ledger_.sends.end(),
                                       [](const SendRecord& r) { return r.linkOpen; }) ||
                           ledger_.windowsDue.lower_bound(clock_.now()) != ledger_.windowsDue.end();
    const bool draft = a.arg % 2 == 1 || linkWaits;
    opening_ = true;
    const HostWindow im = client_.openImWindow(name);
    opening_ = false;
    if (im == 0) {
        return;  // no client to open it in
    }
    ledger_.userWindows.insert(im);
    ledger_.knownWindows.insert(im);
    ledger_.bornAt[im] = clock_.now();
    ledger_.bornAtWalk[im] = ledger_.walks;
    ledger_.userOpened();
    if (!draft) {
        for (SendRecord& s : ledger_.sends) {
            s.userWindowWithLink = s.userWindowWithLink || s.linkOpen;
        }
    }
    if (draft) {
        client_.typeIntoIm(im, "a draft to " + name);
    }
    note("the user's window is " + Hex(im) + (draft ? ", with a draft" : ", empty"));
}

void SimulatedUser::userTypesIntoIm(const Action& a) {
    const std::vector<HostWindow> open = client_.imWindows();
    if (!open.empty()) {
        userEdits(open[static_cast<std::size_t>(a.arg) % open.size()], a.arg / 25);
    }
}

void SimulatedUser::userEdits(HostWindow w, int kind) {
    if (!client_.exists(w) || client_.window(w).role != StandinClient::Role::ImWindow) {
        return;
    }
    const HostWindow box = TextBoxOf(client_, w);
    if (box == 0) {
        return;  // no text box yet
    }
    // A phrase, one key, a key taken back, or the whole text written over as long as it was.
    const std::string before = client_.window(box).text;
    std::string after = before;
    switch (kind) {
        case 0:
            after += " typed by hand";
            break;
        case 1:
            after += "x";
            break;
        case 2:
            if (!after.empty()) {
                after.pop_back();
            }
            break;
        default:
            for (char& c : after) {
                c = c == 'X' ? 'Y' : 'X';
            }
    }
    if (after == before || !client_.editIm(w, after)) {
        return;
    }
    note("the user types into " + Hex(w) + " (" + std::to_string(before.size()) + " to " +
         std::to_string(after.size()) + " characters)");
    if (const auto owner = ledger_.sendOfWindow.find(w); owner != ledger_.sendOfWindow.end()) {
        SendRecord& s = ledger_.sends[owner->second];
        s.userTypedBeforeClick = s.userTypedBeforeClick || !s.clicked;
        if (s.clicked) {
            // Its answer may still come while the window is open: no other send clicks.
            if (s.notice == 0) {
                ledger_.markInFlight(&SendRecord::turnHeld);
            }
            if (simulated_.traits.userEditsAfterClicks && kind % 2 == 0) {
                // The client is busy with the typing when the program next reads the window.
                ledger_.busyAfterEdit.insert(w);
            }
        }
        ledger_.typedOnce.insert(w);
        if (after == (s.clicked ? s.text : std::string())) {
            // A key typed and taken back: the window is as the program left it, and no one
            // can tell it was touched.
            ledger_.typedWindows.erase(w);
            return;
        }
    }
    ledger_.typedWindows.insert(w);
}

void SimulatedUser::userClosesIm(const Action& a) {
    const std::vector<HostWindow> open = client_.imWindows();
    if (!open.empty()) {
        const HostWindow w = open[static_cast<std::size_t>(a.arg) % open.size()];
        note("the user closes " + Hex(w));
        if (const auto walk = ledger_.bornAtWalk.find(w); walk != ledger_.bornAtWalk.end() &&
                                                          walk->second == ledger_.walks &&
                                                          ledger_.sendOfWindow.count(w) != 0) {
            // A link's window the program has not seen yet: an empty one of the user's
            // that came with it looks to the program like the link's, as it is.
            for (auto it = ledger_.userWindows.begin(); it != ledger_.userWindows.end();) {
                const auto born = ledger_.bornAtWalk.find(*it);
                const bool alike = born != ledger_.bornAtWalk.end() &&
                                   born->second == ledger_.walks &&
                                   client_.window(client_.window(*it).children.at(0)).text.empty();
                if (alike) {
                    ledger_.sendOfWindow[*it] = ledger_.sendOfWindow.at(w);
                    ledger_.sendOfClosedWindow[*it] = ledger_.sendOfWindow.at(w);
                }
                it = alike ? ledger_.userWindows.erase(it) : std::next(it);
            }
        }
        if (const auto owner = ledger_.sendOfWindow.find(w); owner != ledger_.sendOfWindow.end()) {
            SendRecord& s = ledger_.sends[owner->second];
            (s.clicked ? s.userClosedAfterClick : s.userClosedBeforeClick) = true;
        }
        client_.closeWindow(w);
    }
}

void SimulatedUser::dismissNotice() {
    if (const HostWindow notice = client_.notice(); notice != 0) {
        // Its send never sees its answer.
        const auto owner = ledger_.sendOfNotice.find(notice);
        if (owner != ledger_.sendOfNotice.end()) {
            ledger_.sends[owner->second].answerDismissed = true;
        }
    }
    client_.dismissNotice();
}

void SimulatedUser::secondClient() {
    std::vector<HostWindow> mains;
    for (const HostWindow top : client_.topLevel()) {
        if (client_.window(top).role == StandinClient::Role::Main) {
            mains.push_back(top);
        }
    }
    if (mains.size() < 2) {
        client_.openClient();
    } else {
        client_.bringToFront(mains.back());
    }
    clientInFront();
}

void SimulatedUser::clientCloses(const Action& a) {
    const HostWindow w = a.arg % 3 == 0   ? client_.mainWindow()
                         : a.arg % 3 == 1 ? client_.mdiArea()
                                          : client_.keywordBox();
    if (w != 0) {
        ledger_.markInFlight(&SendRecord::clientMissing);
        // A main window goes as the window system destroys it: its children first.
        if (a.arg % 3 == 0 && a.arg % 2 == 0) {
            client_.closeClientInSteps(w);
        } else {
            client_.closeWindow(w);
        }
    }
    clientInFront();
}

void SimulatedUser::clientReopens() {
    if (client_.mainWindow() == 0) {
        client_.openClient();
    } else if (client_.mdiArea() == 0) {
        ledger_.markInFlight(&SendRecord::clientMissing);
        client_.closeWindow(client_.mainWindow());
        client_.openClient();
    } else {
        client_.openKeywordBox();
    }
    clientInFront();
}

void SimulatedUser::endProgram() {
    // Closing the whole program: the IM fader first, if it is open.
    closeImFader();
    if (core::FaderForm* chat = lifecycle_.chatFader(); Shown(chat)) {
        for (SendRecord& s : ledger_.sends) {
            ledger_.stoppedTexts.insert(s.text);
            s.stoppedFirst = s.stoppedFirst || !automation::Ended(s.state);
        }
        ledger_.endedAt = clock_.now();
        chat->click(ControlRole::Close);
        ledger_.programEnded = true;
        for (const HostWindow w : client_.imWindows()) {
            const auto& children = client_.window(w).children;
            if (std::none_of(children.begin(), children.end(), [this](HostWindow c) {
                    return client_.window(c).role == standin::StandinClient::Role::ImText;
                })) {
                ledger_.unbuiltAtEnd.insert(w);
            }
        }
    }
}

}  // namespace quarnel::explore
