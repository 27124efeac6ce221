// Writes quarnel-fade's manual page or a shell's completions, made from its option table, to
// a file: the build makes them so that they cannot disagree with the program.
//     quarnel-fade-docs man|bash|zsh|fish FILE
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/completions.h"
#include "cli/manual_page.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quarnel-fade-docs man|bash|zsh|fish FILE\n", stderr);
        return 2;
    }
    const std::string_view kind = argv[1];
    std::string text;
    if (kind == "man") {
        text = quarnel::cli::ManualPage(QUARNEL_VERSION);
    } else if (const auto shell = quarnel::cli::FindShell(kind)) {
        text = quarnel::cli::Completions(*shell);
    } else {
        std::fprintf(stderr, "quarnel-fade-docs: no such kind '%s'\n", argv[1]);
        return 2;
    }
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "quarnel-fade-docs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
