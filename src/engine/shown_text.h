#pragma once

#include <string>
#include <string_view>

namespace quarnel::engine {

/// Text from outside as an error line may show it: control characters and bytes that are not
/// UTF-8 escaped (\n, \x1b, \xff), so that the line stays one line and the terminal obeys
/// nothing in it. Backslashes stay as they are, for Windows paths.
std::string ShownText(std::string_view text);

}  // namespace quarnel::engine
