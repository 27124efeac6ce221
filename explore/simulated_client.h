#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "explore/send_ledger.h"
#include "standin/standin_client.h"
#include "support/automation_fixture.h"

namespace quarnel::explore {

/// The Instant Message window that `w` is or lies in, or 0.
HostWindow ImWindowOf(const standin::StandinClient& client, HostWindow w);

/// The text box of the Instant Message window `im`, or 0.
HostWindow TextBoxOf(const standin::StandinClient& client, HostWindow im);

/// What a seed draws before its first step: what kind of client it runs against, and whether
/// its user edits windows after their clicks.
struct Traits {
    bool hangs = false;              ///< the client hangs now and then
    bool reuse = false;              ///< ... and gives freed handles out again
    bool newestHandleFirst = false;  ///< ... the newest freed first, else the oldest
    bool userEditsAfterClicks = false;
    bool twoClients = false;        ///< two clients from the start, each send into either
    bool awayOften = false;         ///< a third of the sends go to the name that is offline
    bool closesWithNotice = false;  ///< the client closes a window as it shows its notice
    bool namesAsTyped = false;      ///< screen names typed with spaces, in other cases, of 16
    bool restacks = false;          ///< the client restacks its windows as the program looks
    bool troubledRooms = false;     ///< chat rooms that hang, close, lack their input, or two

    /// Draws them, each in its turn, so that each seed stays the schedule it was; the later
    /// ones from `more`, so that a seed without them stays so too.
    static Traits Draw(std::mt19937_64& random, std::mt19937_64& more);
    /// The traits in words, for the head of a replay.
    std::string describe() const;
};

/// How the client behaves in one schedule, drawn as it runs: how long it takes to open a
/// link's window and to answer a click, and when it hangs on a message. What it draws goes
/// into the ledger, so that the invariants can tell what the client did.
class SimulatedClient {
  public:
    SimulatedClient(standin::StandinClient& client, const testing::FakeClock& clock,
                    std::mt19937_64& random, std::mt19937_64& more, SendLedger& ledger,
                    std::function<void(std::string)> note)
        : client_(client),
          clock_(clock),
          random_(random),
          more_(more),
          ledger_(ledger),
          note_(std::move(note)) {}

    /// How long the client takes to open a link's window or to answer a click.
    Duration drawDelay(standin::StandinClient::Delay d);
    /// How long the client hangs on message `m` to `w`: mostly not at all.
    Duration drawHang(HostWindow w, std::uint32_t m);

    /// At each search among a window's children: the client may restack them, or close the
    /// room the program is about to write into.
    void searched(HostWindow parent, HostWindow after);
    /// The program begins a look at the Instant Message windows (two walks): the client
    /// restacks its windows at most once in one look.
    void lookBegins() { restackedInLook_ = false; }
    /// Before a chat line: the room may hang on it, lack its input box, close as the program
    /// looks into it, or have a second room come on top.
    void troubleRoom();
    /// After a chat line: the room's trouble is over.
    void roomCalm() {
        roomClosesOnSearch_ = false;
        roomHangsNext_ = false;
    }

    Traits traits;

  private:
    standin::StandinClient& client_;
    const testing::FakeClock& clock_;
    std::mt19937_64& random_;
    std::mt19937_64& more_;  // what the later traits draw, apart from what the others do
    SendLedger& ledger_;
    std::function<void(std::string)> note_;
    bool roomHangsNext_ = false;  // the room's input box hangs on the next line put into it
    bool roomClosesOnSearch_ = false;
    bool restackedInLook_ = false;
    HostWindow brokenRoom_ = 0;  // a room without its input box, on top for one line
};

}  // namespace quarnel::explore
