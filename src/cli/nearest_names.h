#pragma once

#include <array>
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

/// The `name` of each entry of a table, in its order.
template <class Entry, std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<Entry, N>& table) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = table[i].name;
    }
    return names;
}

/// "a", "a or b", "a, b or c".
std::string JoinAlternatives(const std::vector<std::string_view>& names);

/// Whether two texts are equal, ignoring the case of ASCII letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quarnel::cli
