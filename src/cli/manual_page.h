#pragma once

#include <string>
#include <string_view>

namespace quarnel::cli {

/// The manual page quarnel-fade(1), in roff (man macros), its options from the option table.
std::string ManualPage(std::string_view version);

/// Text made safe for roff: backslashes and hyphens escaped, no line that begins as a request.
std::string RoffEscape(std::string_view text);

}  // namespace quarnel::cli
