#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/byte_source.h"
#include "engine/byte_sink.h"

namespace quarnel::cli {

/// Runs quarnel-fade on its arguments (program name left out); gives the exit code: 0, 1 when
/// a read or a write fails or memory runs out, 2 for bad input. Bad input leaves `out` empty.
/// `terminal`: `out` is a terminal that takes colour, where --list-presets draws each preset.
int RunCommand(const std::vector<std::string>& args, ByteSource& in, engine::ByteSink& out,
               std::ostream& err, bool terminal = false);

}  // namespace quarnel::cli
