#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::core {

/// What of a text the client gets: the conversion to its 8-bit code page that every send
/// makes, and back.
using ClientCodePage = std::function<std::u16string(std::u16string_view text)>;

/// The characters of `text` that the client does not get as they are (shown as "?" or as
/// another letter), each once, in the order they first come.
std::vector<std::u16string> LostCharacters(std::u16string_view text,
                                           const ClientCodePage& asTheClientGetsIt);

/// The preview's tip for those characters, as in "Will not reach the room as typed: → 中";
/// "" when there are none.
std::u16string LostCharactersTip(const std::vector<std::u16string>& lost);

}  // namespace quarnel::core
