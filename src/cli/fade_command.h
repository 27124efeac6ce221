#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quarnel::cli {

/// Runs quarnel-fade on its arguments (program name left out); gives the exit code.
/// Standard output is written only when the run succeeds.
int RunFadeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace quarnel::cli
