#include "cli/line_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/lines.h"

namespace quarnel::cli {

namespace {

// What one read asks for at the most: a pipe's whole buffer.
constexpr std::size_t kPiece = 64 * 1024;

}  // namespace

bool LineReader::fill() {
    if (ended_ || errorOffset()) {
        return false;
    }
    // The lines handed on make room; the one not yet ended moves to the front.
    if (start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, size_ - start_);
        size_ -= start_;
        before_ += start_;
        goodEnd_ -= start_;
        start_ = 0;
    }
    if (capacity_ - size_ < kPiece) {
        // A line longer than all that came before it: twice the room.
        const std::size_t capacity = std::max(2 * capacity_, size_ + kPiece);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) {
            std::memcpy(grown.get(), buffer_.get(), size_);
        }
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    const std::size_t got = source_.read(buffer_.get() + size_, kPiece);
    if (got == 0) {
        ended_ = true;
        check_.finish();
    } else {
        check_.check({buffer_.get() + size_, got});
    }
    size_ += got;
    goodEnd_ = errorOffset() ? *errorOffset() - before_ : size_;
    return !ended_;
}

LineReader::End LineReader::lineEnd(std::string_view good) const {
    const engine::LineEnd end = engine::FindLineEnd(good, start_, loneCarriageReturnEnds_);
    if (end.length == 0) {
        return {good.size(), 0};
    }
    // A lone "\r" at the end of all that has come, with more to come, may be a "\r\n" yet.
    if (end.length == 1 && good[end.at] == '\r' && end.at + 1 == size_ && !ended_) {
        return {good.size(), 0};
    }
    return {end.at, end.length};
}

}  // namespace quarnel::cli
