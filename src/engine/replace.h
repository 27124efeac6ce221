#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarnel::engine {

/// Lets the window system process its pending events once.
using EventPump = std::function<void()>;

/// Replaces every occurrence of `find`, left to right without overlaps, pumping events once
/// per replacement. An empty `find` matches nothing.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement, const EventPump& pump = {});

}  // namespace quarnel::engine
