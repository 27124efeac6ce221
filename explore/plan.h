#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::explore {

/// The screen names the simulated user writes to; the last one is offline: its sends end
/// with the client's notice.
constexpr std::array<const char*, 4> kScreenNames = {"Pal One", "Pal Two", "Pal Three", "Away One"};

/// What the simulated user does at one moment.
enum class ActionKind {
    OpenImFader,       ///< "IM Fader" on the chat fader
    SendIm,            ///< a screen name and a message, then "Send 2 IM" (opens the IM fader first)
    DoubleSendIm,      ///< the same, clicked twice: the second inside the first's wait
    CloseImFader,      ///< "×" on the IM fader
    SendChat,          ///< "Send 2 Chat"
    UserOpensIm,       ///< an Instant Message window of the user's own, with a draft typed in
    UserOpensEmptyIm,  ///< an empty one of the user's, opened just as a link's window comes
    UserTypesIntoIm,   ///< the user types into an Instant Message window, whoever's it is
    UserClosesIm,      ///< the user closes an Instant Message window, whoever's it is
    StrayNotice,       ///< the client shows a notice for something of the user's own
    DismissNotice,     ///< the user presses the button of the notice in front
    SecondClient,      ///< a second client comes to the front: started, or brought forward
    ClientCloses,      ///< the client in front loses its main window, MDI area or keyword box
    ClientReopens,     ///< the client is started again, or its keyword box comes back
    EndProgram,        ///< "×" on the IM fader if it is open, then "×" on the chat fader
    HoldUp,            ///< the user drags the fader a while: the program handles nothing else
                       ///< meanwhile, the client goes on; then perhaps opens an IM of their own
    UserEditsWindow,   ///< a reaction to a click: the user edits that send's window
};

/// One action of the plan, at a moment after the program started.
struct Action {
    std::chrono::milliseconds at;
    ActionKind kind;
    int arg;                   ///< which screen name, or which window
    std::uint32_t window = 0;  ///< the window a reaction is to, else 0
};

/// The user's actions of one schedule. The client's delays, the order of its due events,
/// its hangs and whether it gives out freed window handles again are drawn from the same
/// seed as the schedule runs.
struct Plan {
    std::uint64_t seed = 0;
    std::vector<Action> actions;
};

/// Draws the user's actions of schedule `seed`.
Plan MakePlan(std::uint64_t seed);

/// How long a HoldUp holds the program up: longer than a freed handle rests, now and then.
int HoldUpSeconds(const Action& action);

/// A moment as the traces write it: "  12.345 s".
std::string Seconds(std::chrono::nanoseconds t);
/// An action as one line: "  12.345 s  send IM to Pal Two".
std::string Describe(const Action& action);
/// What an action does, without its moment: "send IM to Pal Two".
std::string What(const Action& action);

}  // namespace quarnel::explore
