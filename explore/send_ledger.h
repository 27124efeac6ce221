#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "automation/send_state.h"
#include "explore/explorer_support.h"

namespace quarnel::explore {

using automation::SendState;

/// A send as the program reports it, and what the schedule did to it: the causes that may
/// explain why its text did not arrive.
struct SendRecord {
    std::string name;
    std::string text;  // in the client's code page
    int form = 0;      // which IM fader it came from
    SendState state = SendState::Queued;
    HostWindow window = 0;
    bool linkOpen = false;

    std::optional<Duration> windowDelay;    // how long the client took to open its window
    std::optional<Duration> deliveryDelay;  // how long it took to answer the click
    bool clicked = false;
    Duration clickedAt{};
    bool stoppedFirst = false;           // its fader began to close, or the program to end, first
    bool userClosedBeforeClick = false;  // the user closed its link's window before the click
    bool userClosedAfterClick = false;   // ... or after it, before the client answered
    bool tookUnclearNotice = false;      // it took a notice that was not its answer, but could not
                                         // be told from it (see InvariantChecker::checkNotice)
    bool userWindowWithLink = false;     // an empty window of the user's came with its link's
    Duration eventsHeldFrom{};           // the program handled no events from then
    Duration eventsHeldUntil{};          // ... until then, the last time it did so as this ran
    HostWindow client = 0;               // the main window of the client its link went to
    bool turnHeld = false;               // a window typed into after its click kept its turn away
    bool lateLinkAhead = false;          // held while another link's window could still come
    bool windowLooksOld = false;         // its link's window took the handles of one that went
                                         // since the program last walked the windows
    HostWindow notice = 0;               // the notice it reported as its answer
    bool userTypedBeforeClick = false;   // the user typed into its link's window before its click
    bool answerDismissed = false;        // the user dismissed its notice
    bool answerLooksOld = false;         // its notice took the handle of a notice that went
                                         // since the program last walked the windows
    bool clientHung = false;             // the client hung while it ran
    bool clientMissing = false;          // the client closed under it, or there was none
    HostWindow ownWindow = 0;            // the window it claimed
    HostWindow ownTextBox = 0;           // ... and that window's text box, at the click
    Duration linkTypedAt{};
    Duration endedAt{};
    bool ended = false;
};

/// What happened in one schedule, as the invariants need it: each send, each text, each link
/// the client took and each window it opened. The simulated user and client and the program's
/// reports write it; the invariant checker reads it.
struct SendLedger {
    std::vector<SendRecord> sends;
    std::map<std::string, std::string> nameOfText;  // each text's screen name
    std::set<std::string> stoppedTexts;             // the texts of sends whose fader closed

    // The links the client took, by number: how long it drew to open each, when it took it,
    // and whose it is.
    std::map<std::uint64_t, Duration> windowDelayOfLink;
    std::map<std::uint64_t, Duration> linkTakenAt;
    std::map<std::uint64_t, std::size_t> linkOwner;
    std::uint64_t linksAssigned = 0;
    std::size_t lastTyper = 0;
    bool lastLinkHung = false;  // the last link's keys went to a client that did not answer
    std::multiset<Duration> windowsDue;  // when the client opens the windows links asked for
    // What the client drew last: taken by the send whose click it answers.
    Duration lastDeliveryDelay{};

    std::set<HostWindow> knownWindows;
    std::map<HostWindow, Duration> bornAt;
    std::map<HostWindow, Duration> noticeShownAt;
    std::map<HostWindow, std::uint64_t> noticeGoneAtWalk;  // handles of notices that went
    // When the client hung, each time: it makes no window meanwhile.
    std::vector<std::pair<Duration, Duration>> hangs;
    // The links whose windows have come.
    std::set<std::uint64_t> linksWithWindows;
    // An Instant Message window as the program last could have seen it: its text box, and the
    // walk at which it went.
    struct SeenWindow {
        HostWindow textBox = 0;
        std::uint64_t goneAtWalk = 0;
        bool gone = false;
    };
    std::map<HostWindow, SeenWindow> seenWindows;
    // Windows that took the handle and the text box's handle of a window that went since the
    // program last walked: to the program, that window still.
    std::set<HostWindow> looksOld;
    std::set<HostWindow> userWindows;                      // the user's own Instant Message windows
    std::set<HostWindow> endedWindows;                     // the windows of sends that have ended
    std::set<HostWindow> typedWindows;  // the user typed into them: theirs from then on
    std::set<HostWindow> typedOnce;     // ... also when a key was taken back since
    std::set<HostWindow> untoldDrafts;  // windows whose drafts the client did not tell
    // Windows whose text the program last asked for in vain, the client answering nothing
    // since: once the program's calls have returned (its waits are bounded) nothing is left
    // to ask again.
    std::set<HostWindow> textUntold;
    // Windows whose text the program last asked for in vain, not told since; and whether the
    // program's last call went unanswered: a program that ended so had nothing left to ask
    // again with.
    std::set<HostWindow> readsUntold;
    bool lastCallUnanswered = false;
    // Windows still without a text box when the program ended: it takes none before that.
    std::set<HostWindow> unbuiltAtEnd;
    std::set<HostWindow> busyAfterEdit;    // the client hangs on the next read of these
    std::set<HostWindow> answeredNotices;  // the notices sends reported as their answers
    std::set<HostWindow> pressedNotices;   // pressed by the program, not reported yet
    std::map<HostWindow, std::size_t> sendOfWindow;
    // The same, kept after the window has gone (a notice may name a window that has closed);
    // a later window with the handle takes its place.
    std::map<HostWindow, std::size_t> sendOfClosedWindow;
    // The send whose window a notice answers, as it was when the notice came: that window's
    // handle may have gone to a later window since.
    std::map<HostWindow, std::size_t> sendOfNotice;

    // Windows the program has not walked past yet come to it together: a link's and one the
    // user opened then cannot be told apart.
    std::uint64_t walks = 0;
    std::optional<std::uint64_t> userOpenedAtWalk;
    std::map<HostWindow, std::uint64_t> bornAtWalk;

    bool programEnded = false;  // the user closed it
    Duration endedAt{};         // ... then

    /// Sets `flag` on every send in flight: not ended, or with its link still open.
    void markInFlight(bool SendRecord::*flag);
    /// Forgets whatever was known of the windows that are gone: their handles may be given
    /// out again.
    void forget(const std::function<bool(HostWindow)>& gone);
    /// The links the client has taken since are the last typer's: links go one at a time.
    void syncLinks(std::uint64_t linksOpened);
    /// The user opened a window: a link's window the program has not seen yet comes with it.
    void userOpened();
    /// Whether another send's link could still open its window, as far as anyone can tell.
    bool lateLinkAhead(std::size_t send, Duration now) const;
};

}  // namespace quarnel::explore
