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
    SimulatedClient(const standin::StandinClient& client, const testing::FakeClock& clock,
                    std::mt19937_64& random, SendLedger& ledger,
                    std::function<void(std::string)> note)
        : client_(client),
          clock_(clock),
          random_(random),
          ledger_(ledger),
          note_(std::move(note)) {}

    /// How long the client takes to open a link's window or to answer a click.
    Duration drawDelay(standin::StandinClient::Delay d);
    /// How long the client hangs on message `m` to `w`: mostly not at all.
    Duration drawHang(HostWindow w, std::uint32_t m);

    Traits traits;
    /// The room's input box hangs on the next line put into it, longer than the program waits.
    bool roomHangsNext = false;

  private:
    const standin::StandinClient& client_;
    const testing::FakeClock& clock_;
    std::mt19937_64& random_;
    SendLedger& ledger_;
    std::function<void(std::string)> note_;
};

}  // namespace quarnel::explore
