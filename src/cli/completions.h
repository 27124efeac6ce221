#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarnel::cli {

/// The shells quarnel-fade's completions are written for.
enum class Shell { Bash, Zsh, Fish };

/// The shell of that name ("bash", "zsh", "fish"), or none.
std::optional<Shell> FindShell(std::string_view name);

/// A completion script for the shell, made from the option table: option names, and after
/// each option what it takes (colour names, preset names, formats, files).
std::string Completions(Shell shell);

}  // namespace quarnel::cli
