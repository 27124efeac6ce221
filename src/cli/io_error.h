#pragma once

#include <stdexcept>
#include <string>

namespace quarnel::cli {

/// A read or write that failed; what() reads "read error: <reason>" or "write error: <reason>".
class IoError : public std::runtime_error {
  public:
    IoError(const std::string& action, const std::string& reason)
        : std::runtime_error(action + " error: " + reason) {}
};

}  // namespace quarnel::cli
