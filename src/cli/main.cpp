#include <iostream>
#include <string>
#include <vector>

#include "cli/fade_command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quarnel::cli::RunFadeCommand(args, std::cin, std::cout, std::cerr);
}
