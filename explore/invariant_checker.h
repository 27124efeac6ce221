#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "explore/outcomes.h"
#include "explore/send_ledger.h"
#include "standin/client_rules.h"
#include "standin/standin_client.h"

namespace quarnel::explore {

/// The invariants of the Instant Message sends, over the ledger of what happened and the
/// client's windows: what the program may do to a window as it acts, which notice a send
/// may take for its answer, and at the end where each text went, how each send ended, the
/// notices and the windows left. A broken one is thrown as `Broken`.
class InvariantChecker {
  public:
    /// `start`: when the schedule began, for the times a failure gives.
    InvariantChecker(standin::StandinClient& client, SendLedger& ledger, Duration start)
        : client_(client), ledger_(ledger), start_(start) {}

    /// The program sends or posts `m` to `w`, a window of the Instant Message window `im`
    /// (0 for another), with `text` where it sets one.
    void checkTouch(HostWindow im, HostWindow w, std::uint32_t m, const std::string* text,
                    bool posted) const;
    /// Send `send` (0-based) reported `notice` as the client's answer to its click; the
    /// ledger notes the notice as taken.
    void checkNotice(std::size_t send, HostWindow notice);
    /// The invariants of the schedule's end; each send's outcome is counted in `outcomes`.
    void checkEnd(Outcomes& outcomes) const;

  private:
    // Whether the schedule explains why this send's text never arrived; what it reported.
    std::optional<std::string> unexplained(const SendRecord& s) const;
    // Each text's arrivals at the name it was meant for, by text.
    std::map<std::string, int> checkArrivals() const;
    // Counts how each send ended, an arrival going to a send that needs it to be explained;
    // what is left of `arrivals` was delivered more often than sent.
    void countOutcomes(std::map<std::string, int>& arrivals, Outcomes& outcomes) const;
    void checkNotices() const;
    void checkWindowsLeft() const;
    bool offline(const SendRecord& s) const {
        return standin::ScreenNameKey(s.name) == standin::ScreenNameKey(kScreenNames.back());
    }
    [[noreturn]] static void Fail(const std::string& what) { throw Broken{what}; }

    standin::StandinClient& client_;  // not const: it converts texts as the client does
    SendLedger& ledger_;
    Duration start_;
};

}  // namespace quarnel::explore
