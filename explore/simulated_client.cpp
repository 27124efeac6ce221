#include "explore/simulated_client.h"

#include "automation/client_automation.h"
#include "automation/window_operations.h"

namespace quarnel::explore {

Traits Traits::Draw(std::mt19937_64& random, std::mt19937_64& more) {
    const auto oneIn = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random) == 0;
    };
    const auto oneMoreIn = [&more](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(more) == 0;
    };
    Traits t;
    t.hangs = oneIn(3);
    t.reuse = oneIn(3);
    t.newestHandleFirst = oneIn(2);
    t.userEditsAfterClicks = oneIn(3);
    t.twoClients = oneIn(3);
    t.reuse = t.reuse || (t.twoClients && oneIn(2));
    // A notice's handle goes to the next notice when handles are given newest first.
    t.awayOften = t.reuse && t.newestHandleFirst;
    t.closesWithNotice = oneIn(3);
    t.namesAsTyped = oneMoreIn(4);
    t.restacks = oneMoreIn(4);
    t.troubledRooms = oneMoreIn(4);
    return t;
}

std::string Traits::describe() const {
    std::string words =
        hangs ? "a client that hangs now and then" : "a client that hangs only when told";
    if (reuse) {
        words += newestHandleFirst ? ", gives freed handles out again newest first"
                                   : ", gives freed handles out again oldest first";
    }
    if (closesWithNotice) {
        words += ", closes windows with their notices";
    }
    words += twoClients ? "; two clients" : "; one client";
    if (awayOften) {
        words += "; a third of the sends to the name that is offline";
    }
    if (restacks) {
        words += "; windows restacked as the program looks";
    }
    if (userEditsAfterClicks) {
        words += "; a user who edits windows after their clicks";
    }
    if (namesAsTyped) {
        words += "; screen names with spaces, in other cases, of 16 characters";
    }
    if (troubledRooms) {
        words += "; chat rooms that hang, close, lack their input box, or come two";
    }
    return words;
}

namespace msg = automation::message;
using standin::StandinClient;

HostWindow ImWindowOf(const standin::StandinClient& client, HostWindow w) {
    while (w != 0 && client.exists(w)) {
        const auto& window = client.window(w);
        if (window.role == standin::StandinClient::Role::ImWindow) {
            return w;
        }
        w = window.parent;
    }
    return 0;
}

HostWindow TextBoxOf(const standin::StandinClient& client, HostWindow im) {
    if (im == 0 || !client.exists(im)) {
        return 0;
    }
    for (const HostWindow child : client.window(im).children) {
        if (client.window(child).role == standin::StandinClient::Role::ImText) {
            return child;
        }
    }
    return 0;
}

Duration SimulatedClient::drawDelay(standin::StandinClient::Delay d) {
    // Mostly quick, often slow, sometimes slower than the program waits.
    const auto draw = [this](std::chrono::milliseconds low, std::chrono::milliseconds high) {
        return Duration(std::chrono::milliseconds(
            std::uniform_int_distribution<long long>(low.count(), high.count())(random_)));
    };
    const int band = std::uniform_int_distribution<int>(0, 99)(random_);
    if (d == standin::StandinClient::Delay::OpeningWindow) {
        // A client that held the link's keys is slow to open its window too: often about as
        // late as the program waits for it.
        const bool slowed = ledger_.lastLinkHung;
        const Duration delay =
            slowed      ? draw(ClientAutomation::kLinkTimeout - 15s, ClientAutomation::kLinkTimeout)
            : band < 25 ? draw(0ms, 100ms)
            : band < 60 ? draw(100ms, 3s)
            : band < 80 ? draw(3s, ClientAutomation::kWindowTimeout)
            : band < 90 ? draw(ClientAutomation::kWindowTimeout, ClientAutomation::kLinkTimeout)
                        : draw(ClientAutomation::kLinkTimeout, kLatestWindow);
        ledger_.windowsDue.insert(clock_.now() + delay);
        // Drawn as the client takes the link: it has its number already.
        ledger_.windowDelayOfLink[client_.linksOpened()] = delay;
        ledger_.linkTakenAt[client_.linksOpened()] = clock_.now();
        return delay;
    }
    ledger_.lastDeliveryDelay = band < 30   ? draw(0ms, 100ms)
                                : band < 70 ? draw(100ms, 5s)
                                : band < 90 ? draw(5s, ClientAutomation::kDeliveryTimeout)
                                            : draw(ClientAutomation::kDeliveryTimeout, 45s);
    return ledger_.lastDeliveryDelay;
}

Duration SimulatedClient::drawHang(HostWindow w, std::uint32_t m) {
    // Now and then the client hangs on a message: mostly for less than the program waits,
    // often for longer; more often as a link is typed or a window's text read.
    const bool keyword =
        client_.exists(w) && client_.window(w).role == standin::StandinClient::Role::Keyword;
    const int chance = keyword ? 3 : m == msg::kGetText ? 5 : 30;
    const bool busy =
        m == msg::kGetText && ledger_.busyAfterEdit.erase(ImWindowOf(client_, w)) != 0;
    const bool room = roomHangsNext_ && m == msg::kSetText && client_.exists(w) &&
                      client_.window(w).role == standin::StandinClient::Role::RoomInput;
    roomHangsNext_ = roomHangsNext_ && !room;
    if (!busy && !room &&
        (!traits.hangs || std::uniform_int_distribution<int>(0, chance - 1)(random_) != 0)) {
        return Duration(0);
    }
    const bool longer = room || std::uniform_int_distribution<int>(0, 1)(random_) == 1;
    const auto low = longer ? automation::kAnswerBound : 200ms;
    const auto high = longer ? 12s : automation::kAnswerBound - 1ms;
    const Duration hang(std::chrono::milliseconds(
        std::uniform_int_distribution<long long>(low.count(), high.count())(random_)));
    ledger_.markInFlight(&SendRecord::clientHung);
    ledger_.hangs.emplace_back(clock_.now(), clock_.now() + hang);
    note_("the client hangs for " + Seconds(hang));
    return hang;
}

void SimulatedClient::troubleRoom() {
    if (brokenRoom_ != 0 && client_.exists(brokenRoom_)) {
        client_.closeWindow(brokenRoom_);
    }
    brokenRoom_ = 0;
    roomClosesOnSearch_ = false;
    roomHangsNext_ = false;
    if (!traits.troubledRooms) {
        return;
    }
    switch (std::uniform_int_distribution<int>(0, 4)(more_)) {
        case 0:
            note_("the room will hang on the line");
            roomHangsNext_ = true;
            break;
        case 1:
            // Found first, as the topmost window with a room's parts, but without its input.
            note_("a room without its input box comes on top");
            brokenRoom_ = client_.addMdiChild(
                "Lobby", {"RICHCNTL", "_AOL_Listbox", "_AOL_Icon", "_AOL_Static"});
            break;
        case 2:
            note_("the room will close as the program looks into it");
            roomClosesOnSearch_ = true;
            break;
        case 3:
            note_("a second room comes on top");
            client_.openChatRoom("Second Room");
            break;
        default:
            break;
    }
}

void SimulatedClient::searched(HostWindow parent, HostWindow after) {
    const StandinClient::Role role = client_.window(parent).role;
    if (role == StandinClient::Role::Room && after != 0 && roomClosesOnSearch_) {
        // Found, then gone before the program writes into it.
        roomClosesOnSearch_ = false;
        note_("the room closes as the program looks into it");
        client_.closeWindow(parent);
        return;
    }
    if (!traits.restacks || restackedInLook_ || role != StandinClient::Role::Mdi ||
        std::uniform_int_distribution<int>(0, 3)(more_) != 0) {
        return;
    }
    std::vector<HostWindow> windows;
    for (const HostWindow child : client_.window(parent).children) {
        if (client_.window(child).role == StandinClient::Role::ImWindow) {
            windows.push_back(child);
        }
    }
    if (windows.size() < 2) {
        return;
    }
    // The client brings a window to the top as it gets a message, also while a walk stands
    // on one of its windows: the walk goes on below it and misses those now above.
    restackedInLook_ = true;
    client_.raiseChild(
        windows.at(std::uniform_int_distribution<std::size_t>(0, windows.size() - 1)(more_)));
}

}  // namespace quarnel::explore
