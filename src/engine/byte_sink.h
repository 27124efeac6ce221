#pragma once

#include <string_view>

namespace quarnel::engine {

/// Where output goes in pieces, so that output of any size needs no room of its own.
class ByteSink {
  public:
    virtual ~ByteSink() = default;

    /// Takes the next piece; reports a failure by throwing.
    virtual void write(std::string_view bytes) = 0;

    /// Hands on everything written so far; reports a failure by throwing.
    virtual void flush() {}
};

}  // namespace quarnel::engine
