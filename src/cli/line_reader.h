#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_source.h"
#include "engine/utf8.h"

namespace quarnel::cli {

/// Reads input a piece at a time and hands on each line as soon as its end has come, holding
/// only what has come of the line not yet ended, and checks the input as UTF-8 as it comes.
/// Lines end as engine::FindLineEnd ends them.
class LineReader {
  public:
    LineReader(ByteSource& source, bool loneCarriageReturnEnds)
        : source_(source), loneCarriageReturnEnds_(loneCarriageReturnEnds) {}

    /// Reads once (waiting for input where none has come), then calls `visit(line, lineBreak,
    /// readable)` for each line that has ended, in order; `readable`: the bytes from the line's
    /// start that may be read. Where a bad byte has come, the lines that end before it are
    /// handed on and no more. Gives false at the end of the input or at a bad byte.
    template <class Visit>
    bool next(Visit&& visit) {
        const bool more = fill();
        const std::string_view good(buffer_.get(), goodEnd_);
        for (;;) {
            const auto [at, length] = lineEnd(good);
            if (length == 0) {
                break;
            }
            visit(good.substr(start_, at - start_), good.substr(at, length), goodEnd_ - start_);
            start_ = at + length;
        }
        return more && !errorOffset();
    }

    /// Once next() has given false without a bad byte: the last line, which no line end
    /// follows (maybe empty).
    std::string_view rest() const { return {buffer_.get() + start_, goodEnd_ - start_}; }

    /// Where the first bad byte lies in the input, once one has come.
    std::optional<std::size_t> errorOffset() const { return check_.errorOffset(); }

  private:
    struct End {
        std::size_t at;
        std::size_t length;
    };

    // Reads once; false at the end.
    bool fill();
    // The next line end after start_ among `good` that is sure: a "\r" at the end of what
    // has come may yet be the start of "\r\n".
    End lineEnd(std::string_view good) const;

    ByteSource& source_;
    bool loneCarriageReturnEnds_;
    engine::Utf8Stream check_;
    // What has come of the lines not yet handed on, and room for more, never cleared: a read
    // writes into it.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;    // where the line not yet handed on begins
    std::size_t goodEnd_ = 0;  // bytes of the buffer before the first bad one
    std::size_t before_ = 0;   // bytes of the input before the buffer's first
    bool ended_ = false;
};

}  // namespace quarnel::cli
