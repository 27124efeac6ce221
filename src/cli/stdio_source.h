#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cli/byte_source.h"

namespace quarnel::cli {

/// Reads a C stream (standard input or a file), reporting a failed read as an IoError that
/// names the file, if it was given a name.
class StdioSource : public ByteSource {
  public:
    explicit StdioSource(std::FILE* file, std::string name = {})
        : file_(file), name_(std::move(name)) {}

    std::size_t read(char* data, std::size_t size) override;
    std::optional<std::size_t> sizeHint() const override;

  private:
    std::FILE* file_;
    std::string name_;
};

/// Opens a file to read, in binary; throws IoError naming it where it cannot be opened.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenToRead(const std::string& name);

/// How a file's name is shown in a message: quoted, control characters escaped.
std::string ShownFileName(const std::string& name);

}  // namespace quarnel::cli
