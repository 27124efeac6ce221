#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "cli/command.h"
#include "cli/stdio_sink.h"
#include "cli/stdio_source.h"

namespace {

// Whether standard output is a terminal that may be drawn on in colour: not where NO_COLOR
// is set, as is the custom. A Windows console takes the escapes only once asked to, which
// this program does not do.
bool ColorTerminal() {
#if defined(_WIN32)
    return false;
#else
    const char* noColor = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) == 1 && (noColor == nullptr || *noColor == '\0');
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The command writes in large pieces of its own; a stream buffer would only cut them up.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    quarnel::cli::StdioSource in(stdin);
    quarnel::cli::StdioSink out(stdout);
    return quarnel::cli::RunCommand(args, in, out, std::cerr, ColorTerminal());
}
