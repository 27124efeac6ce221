#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cli/byte_source.h"

namespace quarnel::cli {

/// Reads a C stream (standard input or a file) through its descriptor, reporting a failed
/// read as an IoError that names the file, if it was given a name.
class StdioSource : public ByteSource {
  public:
    explicit StdioSource(std::FILE* file, std::string name = {})
        : file_(file), name_(std::move(name)) {}
    ~StdioSource() override;
    StdioSource(const StdioSource&) = delete;
    StdioSource& operator=(const StdioSource&) = delete;

    std::size_t read(char* data, std::size_t size) override;
    std::optional<std::size_t> sizeHint() const override;
    std::optional<std::string_view> mapAll() override;

  private:
    [[noreturn]] void fail(int error) const;

    std::FILE* file_;
    std::string name_;
    void* mapping_ = nullptr;
    std::size_t mappedSize_ = 0;
};

/// Opens a file to read, in binary; throws IoError naming it where it cannot be opened.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenToRead(const std::string& name);

/// How a file's name is shown in a message: quoted, control characters escaped.
std::string ShownFileName(const std::string& name);

}  // namespace quarnel::cli
