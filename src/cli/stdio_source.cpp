/*
 * Reads bytes from a C stream, opens files for it and words its errors. StdioSource does not close
 * its stream; the pointer from OpenToRead does, so it must outlive the source that reads from it.
 */
#include "cli/stdio_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/io_error.h"
#include "engine/shown_text.h"

namespace quarnel::cli {

std::size_t StdioSource::read(char* data, std::size_t size) {
    errno = 0;
    const std::size_t got = std::fread(data, 1, size, file_);
    // Bytes that arrived before an error are returned first; 0 without an error means the end of
    // the input.
    if (got == 0 && std::ferror(file_)) {
        const std::string reason = std::strerror(errno != 0 ? errno : EIO);
        throw IoError("read", name_.empty() ? reason : ShownFileName(name_) + ": " + reason);
    }
    return got;
}

std::optional<std::size_t> StdioSource::sizeHint() const {
    struct stat info {};
    // Pipes and terminals have no size to give. For a regular file it is the whole size, wherever
    // reading has got to.
    if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.st_size);
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenToRead(const std::string& name) {
    errno = 0;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        throw IoError("read",
                      ShownFileName(name) + ": " + std::strerror(errno != 0 ? errno : ENOENT));
    }
    return {file, &std::fclose};
}

std::string ShownFileName(const std::string& name) {
    std::string shown = "'";
    shown += engine::ShownText(name);
    shown += '\'';
    return shown;
}

}  // namespace quarnel::cli
