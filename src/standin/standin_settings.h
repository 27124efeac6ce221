#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace quarnel::standin {

struct SettingsRead;

/// The stand-in client's own settings, taken from its environment.
struct StandinSettings {
    /// Chat rooms open at the start (QUARNEL_STANDIN_ROOM: 0 for none, at most 9).
    int chatRooms = 1;
    /// Screen names (compared ignoring case) that cannot receive Instant Messages.
    std::set<std::string> offline;
    /// How long opening an Instant Message window and delivering one take.
    std::chrono::milliseconds latency{300};
    /// How long the client hangs, taking no message at all, when an Instant Message's send
    /// icon is clicked (QUARNEL_STANDIN_HANG_MS; 0: it never hangs).
    std::chrono::milliseconds hangOnClick{0};
    /// File the events are appended to, if any.
    std::optional<std::string> transcriptPath;

    /// Reads QUARNEL_STANDIN_ROOM, _OFFLINE, _LATENCY_MS, _HANG_MS and _TRANSCRIPT through
    /// `lookup`; gives the settings, or one line that names the variable and the value that are
    /// wrong (a transcript that cannot be written is wrong too).
    static SettingsRead FromEnvironment(
        const std::function<std::optional<std::string>(const char*)>& lookup);
    /// Reads them from the process environment.
    static SettingsRead FromEnvironment();
};

/// Settings as read: the settings, or (settings empty) the line that says what is wrong.
struct SettingsRead {
    std::optional<StandinSettings> settings;
    std::string problem;
};

}  // namespace quarnel::standin
