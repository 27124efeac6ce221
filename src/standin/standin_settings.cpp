/*
 * Builds the settings from named variables and stops at the first value that breaks its rule. The
 * overload without arguments wraps getenv in a lookup and passes it to the other one, which does
 * all the parsing. A variable that is not set leaves the struct's default in place. A refusal
 * carries the problem line and no settings, so callers must test for settings before using them.
 */
#include "standin/standin_settings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/shown_text.h"
#include "engine/text.h"

namespace quarnel::standin {

namespace {

std::string Problem(const char* name, const std::string& value, const std::string& rule) {
    return std::string(name) + "=" + engine::ShownText(value) + ": " + rule;
}

SettingsRead Refused(std::string problem) {
    return SettingsRead{std::nullopt, std::move(problem)};
}

std::set<std::string> ScreenNames(const std::string& list) {
    std::set<std::string> names;
    std::size_t from = 0;
    // The bound is inclusive so that the piece after the last comma is looked at even when it is
    // empty: "a," gives "a", then an empty piece that is dropped.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) {
            comma = list.size();
        }
        const std::string name =
            std::string(engine::TrimSpaces(std::string_view(list).substr(from, comma - from)));
        if (!name.empty()) {
            names.insert(name);
        }
        from = comma + 1;
    }
    return names;
}

// Whether the transcript file can be appended to; gives the reason if not.
std::optional<std::string> Unwritable(const std::string& path) {
    // Cleared first, since fopen need not set errno everywhere and an older error would then be
    // reported; EACCES is the fallback when it stays 0.
    errno = 0;
    // Append mode keeps what the file already holds, but creates the file if it is missing.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return std::strerror(errno != 0 ? errno : EACCES);
    }
    std::fclose(file);
    return std::nullopt;
}

}  // namespace

SettingsRead StandinSettings::FromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& lookup) {
    StandinSettings settings;
    if (const auto room = lookup("QUARNEL_STANDIN_ROOM")) {
        const std::string count = std::string(engine::TrimSpaces(*room));
        // Exactly one digit may remain after trimming: " 3 " gives 3, while "03" and "10" are
        // refused.
        if (count.size() != 1 || count[0] < '0' || count[0] > '9') {
            return Refused(
                Problem("QUARNEL_STANDIN_ROOM", *room, "the number of chat rooms must be 0 to 9"));
        }
        settings.chatRooms = count[0] - '0';
    }
    if (const auto offline = lookup("QUARNEL_STANDIN_OFFLINE")) {
        settings.offline = ScreenNames(*offline);
    }
    // A time that is set but blank is refused, whereas an empty transcript path counts as not set.
    for (const auto& [name, setting] :
         {std::pair{"QUARNEL_STANDIN_LATENCY_MS", &settings.latency},
          std::pair{"QUARNEL_STANDIN_HANG_MS", &settings.hangOnClick}}) {
        const auto value = lookup(name);
        if (!value) {
            continue;
        }
        const std::string digits = std::string(engine::TrimSpaces(*value));
        // Seven digits at most stay within a 32-bit long, so the conversion below cannot overflow
        // and its result needs no check.
        if (digits.empty() || digits.size() > 7 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return Refused(Problem(
                name, *value, "the time must be a whole number of milliseconds, 0 to 9999999"));
        }
        long milliseconds = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);
        *setting = std::chrono::milliseconds(milliseconds);
    }
    if (const auto path = lookup("QUARNEL_STANDIN_TRANSCRIPT"); path && !path->empty()) {
        if (const auto reason = Unwritable(*path)) {
            return Refused(Problem("QUARNEL_STANDIN_TRANSCRIPT", *path,
                                   "the transcript cannot be written: " + *reason));
        }
        settings.transcriptPath = *path;
    }
    return SettingsRead{std::move(settings), {}};
}

SettingsRead StandinSettings::FromEnvironment() {
    return FromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace quarnel::standin
