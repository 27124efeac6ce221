#pragma once

#include <cstdio>

#include "engine/byte_sink.h"

namespace quarnel::cli {

/// Writes to a C stream (standard output), reporting a failed write as an IoError.
class StdioSink : public engine::ByteSink {
  public:
    explicit StdioSink(std::FILE* file) : file_(file) {}

    void write(std::string_view bytes) override;
    void flush() override;

  private:
    std::FILE* file_;
};

}  // namespace quarnel::cli
