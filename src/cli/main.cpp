#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/stdio_sink.h"
#include "cli/stdio_source.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The command writes in large pieces of its own; a stream buffer would only cut them up.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    quarnel::cli::StdioSource in(stdin);
    quarnel::cli::StdioSink out(stdout);
    return quarnel::cli::RunCommand(args, in, out, std::cerr);
}
