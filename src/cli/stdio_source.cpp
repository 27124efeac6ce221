#include "cli/stdio_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "cli/io_error.h"
#include "engine/shown_text.h"

namespace quarnel::cli {

StdioSource::~StdioSource() {
#if !defined(_WIN32)
    if (mapping_ != nullptr) {
        munmap(mapping_, mappedSize_);
    }
#endif
}

void StdioSource::fail(int error) const {
    const std::string reason = std::strerror(error != 0 ? error : EIO);
    throw IoError("read", name_.empty() ? reason : ShownFileName(name_) + ": " + reason);
}

std::size_t StdioSource::read(char* data, std::size_t size) {
    // The descriptor, not the stream: a stream waits until it has all `size` bytes, so that a
    // line typed or piped would only be seen once many more had come.
    const int descriptor = fileno(file_);
    for (;;) {
        errno = 0;
#if defined(_WIN32)
        const int got =
            _read(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
#else
        const ssize_t got = ::read(descriptor, data, size);
#endif
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            fail(errno);
        }
    }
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

std::optional<std::string_view> StdioSource::mapAll() {
#if defined(_WIN32)
    return std::nullopt;
#else
    // A regular file that says it holds something (a file of /proc says 0 and is read), from
    // where its descriptor stands.
    const int descriptor = fileno(file_);
    struct stat info {};
    if (mapping_ != nullptr || fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size <= 0) {
        return std::nullopt;
    }
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0 || at > info.st_size ||
        static_cast<std::uintmax_t>(info.st_size) > static_cast<std::uintmax_t>(SIZE_MAX)) {
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (mapping == MAP_FAILED) {
        return std::nullopt;  // read instead
    }
    // Only advice: read twice (checked, then faded), from the start to the end.
    madvise(mapping, size, MADV_SEQUENTIAL);
    mapping_ = mapping;
    mappedSize_ = size;
    const auto from = static_cast<std::size_t>(at);
    return std::string_view(static_cast<const char*>(mapping) + from, size - from);
#endif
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
