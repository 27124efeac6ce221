#pragma once

#include <cstdio>

#include "cli/byte_source.h"

namespace quarnel::cli {

/// Reads a C stream (standard input), reporting a failed read as an IoError.
class StdioSource : public ByteSource {
  public:
    explicit StdioSource(std::FILE* file) : file_(file) {}

    std::size_t read(char* data, std::size_t size) override;
    std::optional<std::size_t> sizeHint() const override;

  private:
    std::FILE* file_;
};

}  // namespace quarnel::cli
