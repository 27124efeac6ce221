#include "core/lost_characters.h"

#include <unordered_set>

#include "engine/text.h"

namespace quarnel::core {

std::vector<std::u16string> LostCharacters(std::u16string_view text,
                                           const ClientCodePage& asTheClientGetsIt) {
    std::vector<std::u16string> lost;
    std::unordered_set<char32_t> seen;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = engine::CharacterUnits(text, i);
        const std::u16string_view character = text.substr(i, units);
        i += units;
        const char32_t point = units == 2 ? (char32_t{character[0]} << 16) | character[1]
                                          : char32_t{character[0]};
        // Every code page holds ASCII; a character is converted once, however often it comes.
        if (point < 0x80 || !seen.insert(point).second) {
            continue;
        }
        if (asTheClientGetsIt(character) != character) {
            lost.emplace_back(character);
        }
    }
    return lost;
}

std::u16string LostCharactersTip(const std::vector<std::u16string>& lost) {
    if (lost.empty()) {
        return {};
    }
    std::u16string tip = u"Will not reach the room as typed:";
    for (const std::u16string& character : lost) {
        tip += u' ';
        tip += character;
    }
    return tip;
}

}  // namespace quarnel::core
