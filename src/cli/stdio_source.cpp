#include "cli/stdio_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/io_error.h"

namespace quarnel::cli {

std::size_t StdioSource::read(char* data, std::size_t size) {
    errno = 0;
    const std::size_t got = std::fread(data, 1, size, file_);
    if (got == 0 && std::ferror(file_)) {
        throw IoError("read", std::strerror(errno != 0 ? errno : EIO));
    }
    return got;
}

std::optional<std::size_t> StdioSource::sizeHint() const {
    struct stat info {};
    if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.st_size);
}

}  // namespace quarnel::cli
