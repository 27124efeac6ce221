/*
 * Finds the names closest to a misspelt word and words them as a list of alternatives.
 * NearestNames measures every name with Distance, then keeps those that share the least distance.
 * Case is ignored throughout by way of Lower, which changes ASCII letters alone and does not
 * depend on the locale.
 */
#include "cli/nearest_names.h"

#include <algorithm>
#include <limits>

namespace quarnel::cli {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edits between two texts, ignoring case (optimal string alignment).
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    // Three rows of the edit table are enough: the current one, the one above, and the one two
    // above, which a swap of neighbours needs.
    std::vector<std::size_t> before(columns), previous(columns), row(columns);
    for (std::size_t j = 0; j < columns; ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j < columns; ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // Two neighbours in reverse order cost one edit from the cell two rows and two columns
            // back: "oecan" is 1 from "ocean", not 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Rotates the rows without copying; the oldest becomes the next row to be overwritten.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

}  // namespace

std::vector<std::string_view> NearestNames(std::string_view text,
                                           std::span<const std::string_view> names,
                                           std::size_t most) {
    std::vector<std::size_t> distances;
    distances.reserve(names.size());
    std::size_t least = std::numeric_limits<std::size_t>::max();
    for (const std::string_view name : names) {
        distances.push_back(Distance(text, name));
        least = std::min(least, distances.back());
    }
    std::vector<std::string_view> nearest;
    for (std::size_t i = 0; i < names.size() && nearest.size() < most; ++i) {
        // There is no upper limit on the distance, so even a word unlike every name gets
        // suggestions unless names is empty or most is 0.
        if (distances[i] == least) {
            nearest.push_back(names[i]);
        }
    }
    return nearest;
}

std::string JoinAlternatives(const std::vector<std::string_view>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            joined += i + 1 == names.size() ? " or " : ", ";
        }
        joined += names[i];
    }
    return joined;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace quarnel::cli
