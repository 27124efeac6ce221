#pragma once

#include <string>
#include <string_view>

namespace quarnel::fade {

/// Text from the command line as an error line may show it: control characters, backslashes
/// and bytes that are not UTF-8 escaped (\n, \x1b, \\), so that the line stays one line and
/// the terminal obeys nothing in it.
std::string ShownText(std::string_view text);

}  // namespace quarnel::fade
