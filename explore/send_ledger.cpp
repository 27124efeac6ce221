#include "explore/send_ledger.h"

#include <algorithm>

namespace quarnel::explore {

void SendLedger::markInFlight(bool SendRecord::*flag) {
    for (SendRecord& s : sends) {
        if (!s.ended || s.linkOpen) {
            s.*flag = true;
        }
    }
}

void SendLedger::forget(const std::function<bool(HostWindow)>& gone) {
    std::erase_if(knownWindows, gone);
    std::erase_if(userWindows, gone);
    std::erase_if(typedWindows, gone);
    std::erase_if(typedOnce, gone);
    std::erase_if(untoldDrafts, gone);
    std::erase_if(textUntold, gone);
    std::erase_if(readsUntold, gone);
    std::erase_if(endedWindows, gone);
    std::erase_if(answeredNotices, gone);
    std::erase_if(looksOld, gone);
    std::erase_if(sendOfWindow, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(bornAt, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(bornAtWalk, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(noticeShownAt, [&gone](const auto& entry) { return gone(entry.first); });
    std::erase_if(sendOfNotice, [&gone](const auto& entry) { return gone(entry.first); });
}

void SendLedger::syncLinks(std::uint64_t linksOpened) {
    while (linksAssigned < linksOpened) {
        const std::uint64_t link = ++linksAssigned;
        linkOwner[link] = lastTyper;
        if (const auto delay = windowDelayOfLink.find(link); delay != windowDelayOfLink.end()) {
            sends[lastTyper].windowDelay = delay->second;
        }
    }
}

void SendLedger::userOpened() {
    userOpenedAtWalk = walks;
    for (const auto& [w, walk] : bornAtWalk) {
        if (walk == walks) {
            if (const auto owner = sendOfWindow.find(w); owner != sendOfWindow.end()) {
                sends[owner->second].userWindowWithLink = true;
            }
        }
    }
}

bool SendLedger::lateLinkAhead(std::size_t send, Duration now) const {
    // Any other send: a send clicked later may have typed its link first, nested in this one.
    for (std::size_t i = 0; i < sends.size(); ++i) {
        const SendRecord& r = sends[i];
        if (i == send || !r.linkOpen) {
            continue;
        }
        // Its window is still due or being built, or it came and went, or the user typed into
        // it, before the program could tell whose it was; or it came with the handles of a
        // window that went unseen, which to the program it still is.
        // A window due while the client hung comes once it is back.
        const bool due = std::any_of(linkOwner.begin(), linkOwner.end(), [&](const auto& link) {
            const auto taken = linkTakenAt.find(link.first);
            const auto delay = windowDelayOfLink.find(link.first);
            if (link.second != i || taken == linkTakenAt.end() ||
                delay == windowDelayOfLink.end()) {
                return false;
            }
            Duration comes = taken->second + delay->second;
            if (linksWithWindows.count(link.first) == 0) {
                for (const auto& [from, until] : hangs) {
                    if (from <= comes && comes < until) {
                        comes = until;
                    }
                }
            }
            return comes + kImBuilt + kMargin >= now;
        });
        if (due || r.userClosedBeforeClick || r.userTypedBeforeClick || r.userWindowWithLink ||
            r.clientMissing || r.windowLooksOld) {
            return true;
        }
    }
    return false;
}

}  // namespace quarnel::explore
