// Runs seeded schedules of the program against the stand-in client and checks the
// invariants of the Instant Message sends after every step.
//     send-explore [--schedules N] [--first SEED]   N schedules from SEED on (default 1000 from 1)
//     send-explore --seed SEED                      replays one schedule and prints it
//     send-explore --keep-going ...                 goes on after a broken invariant
// On a broken invariant: the seed, the shortest schedule that still breaks it, exit 1.
// Going on, each broken schedule is one line, and a count of each kind of break ends it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "explore/send_explorer.h"

namespace {

using quarnel::explore::Outcomes;
using quarnel::explore::Plan;
using quarnel::explore::Result;

// Accepts a decimal number only if nothing follows it. The value is overwritten even on failure:
// "12x" stores 12 and returns false, so callers may use it only after true.
bool ParseCount(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

// The kind of client and user drawn, then what happened.
void PrintTrace(const Result& result) {
    std::printf("drawn: %s\n", result.traits.c_str());
    std::printf("what happened:\n");
    for (const std::string& line : result.trace) {
        std::printf("  %s\n", line.c_str());
    }
}

int Replay(std::uint64_t seed) {
    const Plan plan = quarnel::explore::MakePlan(seed);
    std::printf("schedule %llu:\n", static_cast<unsigned long long>(seed));
    for (const auto& action : plan.actions) {
        std::printf("  %s\n", quarnel::explore::Describe(action).c_str());
    }
    const Result result = quarnel::explore::Run(plan);
    PrintTrace(result);
    std::printf("%s\n", result.violation ? "BROKEN" : "every invariant held");
    return result.violation ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t schedules = 1000;
    std::uint64_t first = 1;
    bool keepGoing = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        std::uint64_t value = 0;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue && ParseCount(argv[i + 1], value)) {
            return Replay(value);
        }
        if (std::strcmp(argv[i], "--keep-going") == 0) {
            keepGoing = true;
        } else if (std::strcmp(argv[i], "--schedules") == 0 && hasValue &&
                   ParseCount(argv[++i], value)) {
            schedules = value;
        } else if (std::strcmp(argv[i], "--first") == 0 && hasValue &&
                   ParseCount(argv[++i], value)) {
            first = value;
        } else {
            std::fprintf(stderr,
                         "usage: send-explore [--keep-going] [--schedules N] [--first SEED] | "
                         "--seed SEED\n");
            return 2;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    Outcomes outcomes;
    std::uint64_t polls = 0;
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> broken;  // count, first seed
    for (std::uint64_t seed = first; seed < first + schedules; ++seed) {
        const Plan plan = quarnel::explore::MakePlan(seed);
        const Result result = quarnel::explore::Run(plan);
        if (result.violation && keepGoing) {
            std::printf("schedule %llu: %s\n", static_cast<unsigned long long>(seed),
                        result.violation->c_str());
            // Window handles differ from schedule to schedule; the kind of break does not.
            auto& [count, firstSeed] =
                broken[result.violation->substr(0, result.violation->find(" ("))];
            firstSeed = count++ == 0 ? seed : firstSeed;
            continue;
        }
        if (result.violation) {
            std::printf("schedule %llu broke an invariant: %s\n",
                        static_cast<unsigned long long>(seed), result.violation->c_str());
            std::printf("after %llu schedules; replay it with: send-explore --seed %llu\n",
                        static_cast<unsigned long long>(seed - first + 1),
                        static_cast<unsigned long long>(seed));
            const Plan shortest = quarnel::explore::Shrink(plan);
            std::printf("the shortest schedule found that breaks one (%zu of %zu actions):\n",
                        shortest.actions.size(), plan.actions.size());
            for (const auto& action : shortest.actions) {
                std::printf("  %s\n", quarnel::explore::Describe(action).c_str());
            }
            PrintTrace(quarnel::explore::Run(shortest));
            return 1;
        }
        outcomes.add(result.outcomes);
        polls += result.polls;
    }
    if (!broken.empty()) {
        std::printf("broken schedules, by kind:\n");
        for (const auto& [kind, seen] : broken) {
            std::printf("  %llu (first: schedule %llu)  %s\n",
                        static_cast<unsigned long long>(seen.first),
                        static_cast<unsigned long long>(seen.second), kind.c_str());
        }
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::uint64_t sends = 0;
    for (const auto count : outcomes.counts) {
        sends += count;
    }
    std::printf(
        "%llu schedules (seeds %llu to %llu), no invariant broken, %.1f s, %.0f schedules/s\n",
        static_cast<unsigned long long>(schedules), static_cast<unsigned long long>(first),
        static_cast<unsigned long long>(first + schedules - 1), seconds,
        seconds > 0 ? static_cast<double>(schedules) / seconds : 0.0);
    std::printf("%llu sends:", static_cast<unsigned long long>(sends));
    for (std::size_t i = 0; i < outcomes.counts.size(); ++i) {
        std::printf(
            " %s %llu (%.1f%%)%s", std::string(Outcomes::Name(i)).c_str(),
            static_cast<unsigned long long>(outcomes.counts[i]),
            sends > 0 ? 100.0 * static_cast<double>(outcomes.counts[i]) / static_cast<double>(sends)
                      : 0.0,
            i + 1 < outcomes.counts.size() ? "," : "\n");
    }
    std::printf("%llu rounds of the program's events\n", static_cast<unsigned long long>(polls));
    return 0;
}
