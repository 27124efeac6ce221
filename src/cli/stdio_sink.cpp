/*
 * Passes bytes straight to a C stream and throws an IoError on a short write or a failed flush,
 * clearing errno first so that an older error is not reported.
 */
#include "cli/stdio_sink.h"

#include <cerrno>
#include <cstring>

#include "cli/io_error.h"

namespace quarnel::cli {

namespace {

[[noreturn]] void Fail() {
    throw IoError("write", std::strerror(errno != 0 ? errno : EIO));
}

}  // namespace

void StdioSink::write(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        Fail();
    }
}

void StdioSink::flush() {
    errno = 0;
    // The stream's error mark also reveals a failure from before this flush.
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        Fail();
    }
}

}  // namespace quarnel::cli
