#pragma once

#include <cstdint>

namespace quarnel::automation {

/// Milliseconds since Windows started, in 64 bits, on every Windows from XP on (Windows only).
std::uint64_t TickCount64();

/// The 64-bit count after `last` when the 32-bit tick count reads `now`: a reading below the
/// low half of `last` means the 32-bit count wrapped (every 49.7 days) in between.
constexpr std::uint64_t ExtendTickCount(std::uint64_t last, std::uint32_t now) {
    std::uint64_t wraps = last >> 32;
    if (now < static_cast<std::uint32_t>(last)) {
        ++wraps;
    }
    return (wraps << 32) | now;
}

}  // namespace quarnel::automation
