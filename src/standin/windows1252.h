#pragma once

#include <string>
#include <string_view>

namespace quarnel::standin {

/// Encodes 16-bit text in Windows-1252; a character it cannot hold becomes "?"
/// (a surrogate pair once), as the platform's own conversion does.
std::string ToWindows1252(std::u16string_view text);

/// Decodes Windows-1252 bytes into 16-bit text.
std::u16string FromWindows1252(std::string_view bytes);

}  // namespace quarnel::standin
