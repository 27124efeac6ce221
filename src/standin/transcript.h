#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::standin {

/// One thing that reached the stand-in client.
struct TranscriptEntry {
    std::chrono::milliseconds at{0};
    std::string kind;                 ///< "chat", "im" or "notice"
    std::vector<std::string> fields;  ///< UTF-8 texts
};

/// Keeps the events and appends each as a line to a file, if one is set. The file is
/// opened for each line, so that others can read it at any time, on any system.
class Transcript {
  public:
    explicit Transcript(const std::optional<std::string>& path);

    /// Records an event.
    void add(TranscriptEntry entry);
    /// All events so far.
    const std::vector<TranscriptEntry>& entries() const { return entries_; }

    /// The line written for an entry: MS, kind and fields separated by tabs, escaped.
    static std::string Line(const TranscriptEntry& entry);
    /// Writes backslash, tab, CR and LF as \\, \t, \r and \n.
    static std::string Escape(std::string_view text);

  private:
    std::vector<TranscriptEntry> entries_;
    std::optional<std::string> path_;
};

}  // namespace quarnel::standin
