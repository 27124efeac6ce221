#include "standin/standin_settings.h"

#include <cctype>
#include <cstdlib>

namespace quarnel::standin {

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

StandinSettings StandinSettings::FromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& lookup) {
    StandinSettings settings;
    if (const auto room = lookup("QUARNEL_STANDIN_ROOM")) {
        const std::string count = Trimmed(*room);
        if (count.size() == 1 && count[0] >= '0' && count[0] <= '9') {
            settings.chatRooms = count[0] - '0';
        }
    }
    if (const auto offline = lookup("QUARNEL_STANDIN_OFFLINE")) {
        std::size_t from = 0;
        while (from <= offline->size()) {
            std::size_t comma = offline->find(',', from);
            if (comma == std::string::npos) {
                comma = offline->size();
            }
            const std::string name = Trimmed(offline->substr(from, comma - from));
            if (!name.empty()) {
                settings.offline.insert(name);
            }
            from = comma + 1;
        }
    }
    if (const auto latency = lookup("QUARNEL_STANDIN_LATENCY_MS")) {
        const std::string digits = Trimmed(*latency);
        if (!digits.empty() && digits.size() <= 7 &&
            digits.find_first_not_of("0123456789") == std::string::npos) {
            settings.latency = std::chrono::milliseconds(std::stol(digits));
        }
    }
    if (const auto path = lookup("QUARNEL_STANDIN_TRANSCRIPT"); path && !path->empty()) {
        settings.transcriptPath = *path;
    }
    return settings;
}

StandinSettings StandinSettings::FromEnvironment() {
    return FromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace quarnel::standin
