/*
 * Turns a seed into the simulated user's actions and puts actions into words. MakePlan draws
 * kinds, moments and arguments from one generator, sorts them by time and may append the program's
 * end. An action's single arg is read differently by each kind, through remainders, so What and
 * HoldUpSeconds must read it as the code that carries the action out does.
 */
#include "explore/plan.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

namespace quarnel::explore {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kActionsWithin = 90s;

}  // namespace

// The order of the draws is part of what a seed means: a draw added, removed or moved changes the
// plans of existing seeds. The standard leaves the distributions' algorithms to the library, so a
// seed repeats its plan only with the same one.
Plan MakePlan(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    Plan plan;
    plan.seed = seed;
    // At least one, which the back() below relies on.
    const int count = std::uniform_int_distribution<int>(1, 8)(random);
    // Sends most often, the rest now and then.
    static constexpr std::array<std::pair<ActionKind, int>, 15> kWeights = {{
        {ActionKind::SendIm, 30},
        {ActionKind::DoubleSendIm, 6},
        {ActionKind::OpenImFader, 5},
        {ActionKind::CloseImFader, 12},
        {ActionKind::SendChat, 4},
        {ActionKind::UserOpensIm, 10},
        {ActionKind::UserOpensEmptyIm, 5},
        {ActionKind::UserTypesIntoIm, 10},
        {ActionKind::UserClosesIm, 10},
        {ActionKind::StrayNotice, 6},
        {ActionKind::DismissNotice, 4},
        {ActionKind::SecondClient, 6},
        {ActionKind::ClientCloses, 3},
        {ActionKind::ClientReopens, 3},
        {ActionKind::HoldUp, 4},
    }};
    // Summed from the table, here 118, so a weight can change without a second edit.
    int total = 0;
    for (const auto& [kind, weight] : kWeights) {
        total += weight;
    }
    for (int i = 0; i < count; ++i) {
        // Walks the table, taking off each weight passed, until the rest falls inside one. A pick
        // of 40 leaves 10 after SendIm and 4 after DoubleSendIm, which is below 5, so it gives
        // OpenImFader.
        int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
        ActionKind kind = kWeights[0].first;
        for (const auto& [k, weight] : kWeights) {
            if (pick < weight) {
                kind = k;
                break;
            }
            pick -= weight;
        }
        const auto at = std::chrono::milliseconds(
            std::uniform_int_distribution<long long>(0, kActionsWithin.count())(random));
        // Drawn for every kind, even those that ignore it, so each action uses the generator
        // alike.
        plan.actions.push_back({at, kind, std::uniform_int_distribution<int>(0, 99)(random)});
    }
    // Actions are drawn in no order of time. The sort is not stable, so two at the same
    // millisecond may change places.
    std::sort(plan.actions.begin(), plan.actions.end(),
              [](const Action& a, const Action& b) { return a.at < b.at; });
    // One in five ends with the program closed: often while a send's link still waits for
    // its window.
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
        // Counted from the last action and appended after the sort, so the end stays last and the
        // list stays ordered. Half of these ends come within 5 s, the others within 30 s.
        const auto last = plan.actions.back().at;
        const int within = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 5000 : 30000;
        plan.actions.push_back({last + std::chrono::milliseconds(
                                           std::uniform_int_distribution<int>(0, within)(random)),
                                ActionKind::EndProgram, 0});
    }
    return plan;
}

int HoldUpSeconds(const Action& a) {
    // Gives 8 to 20 s: an arg of 12 gives 20, and 13 starts again at 8.
    return 8 + a.arg % 13;
}

std::string Seconds(std::chrono::nanoseconds t) {
    char text[32];
    // The width of 8 keeps the traces' columns aligned up to 9999.999 s.
    std::snprintf(text, sizeof text, "%8.3f s", std::chrono::duration<double>(t).count());
    return text;
}

std::string Describe(const Action& a) {
    return Seconds(a.at) + "  " + What(a);
}

std::string What(const Action& a) {
    // Wraps arg over the four names: 7 gives index 3, the offline one.
    const std::string name = kScreenNames.at(static_cast<std::size_t>(a.arg) % kScreenNames.size());
    std::string what;
    switch (a.kind) {
        case ActionKind::OpenImFader:
            what = "open the IM fader";
            break;
        case ActionKind::SendIm:
            what = "send IM to " + name;
            break;
        case ActionKind::DoubleSendIm:
            what = "double-click send IM to " + name;
            break;
        case ActionKind::CloseImFader:
            what = "close the IM fader";
            break;
        case ActionKind::SendChat:
            what = "send a chat line";
            break;
        case ActionKind::UserOpensIm:
            // One arg picks both name and draft. With four names, an odd arg means a draft to the
            // second or fourth, an even one an empty window to the first or third.
            what = "the user opens an IM to " + name +
                   (a.arg % 2 == 1 ? " and types a draft" : " (empty, if no link waits)");
            break;
        case ActionKind::UserOpensEmptyIm:
            what = "the user opens an empty IM window just as the next link's comes";
            break;
        case ActionKind::UserTypesIntoIm:
            what = "the user types into IM window number " + std::to_string(a.arg);
            break;
        case ActionKind::UserClosesIm:
            what = "the user closes IM window number " + std::to_string(a.arg);
            break;
        case ActionKind::StrayNotice:
            what = "the client shows a notice of the user's own";
            break;
        case ActionKind::DismissNotice:
            what = "the user dismisses the notice in front";
            break;
        case ActionKind::SecondClient:
            what = "a second client comes to the front";
            break;
        case ActionKind::ClientCloses:
            what =
                std::string("the client in front loses its ") + (a.arg % 3 == 0   ? "main window"
                                                                 : a.arg % 3 == 1 ? "MDI area"
                                                                                  : "keyword box");
            break;
        case ActionKind::ClientReopens:
            what = "the client is started again, or its keyword box comes back";
            break;
        case ActionKind::EndProgram:
            what = "close the program (the IM fader first, if open)";
            break;
        case ActionKind::HoldUp:
            // An arg of 25 holds for 20 s and, being odd, opens an IM afterwards.
            what = "the user drags the fader for " + std::to_string(HoldUpSeconds(a)) + " s" +
                   (a.arg % 2 == 1 ? ", then opens an IM of their own" : "");
            break;
        // MakePlan never draws this kind; it names its target by window, not by arg.
        case ActionKind::UserEditsWindow:
            what = "the user edits window " + std::to_string(a.window) + " after its click";
            break;
    }
    return what;
}

}  // namespace quarnel::explore
