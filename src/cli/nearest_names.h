#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::cli {

/// The names of `names` nearest `text`, ignoring case: fewest letters added, dropped or
/// changed (two neighbours swapped count as one), at most `most` of them, in the order of
/// `names`.
std::vector<std::string_view> NearestNames(std::string_view text,
                                           std::span<const std::string_view> names,
                                           std::size_t most);

/// "a", "a or b", "a, b or c".
std::string JoinAlternatives(const std::vector<std::string_view>& names);

/// Whether two texts are equal, ignoring the case of ASCII letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quarnel::cli
