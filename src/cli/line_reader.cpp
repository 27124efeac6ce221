#include "cli/line_reader.h"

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
        buffer_.erase(0, start_);
        before_ += start_;
        goodEnd_ -= start_;
        start_ = 0;
    }
    const std::size_t size = buffer_.size();
    buffer_.resize(size + kPiece);
    std::size_t got = 0;
    try {
        got = source_.read(buffer_.data() + size, kPiece);
    } catch (...) {
        buffer_.resize(size);
        throw;
    }
    buffer_.resize(size + got);
    if (got == 0) {
        ended_ = true;
        check_.finish();
    } else {
        check_.check({buffer_.data() + size, got});
    }
    goodEnd_ = errorOffset() ? *errorOffset() - before_ : buffer_.size();
    return !ended_;
}

LineReader::End LineReader::lineEnd(std::string_view good) const {
    const engine::LineEnd end = engine::FindLineEnd(good, start_, loneCarriageReturnEnds_);
    if (end.length == 0) {
        return {good.size(), 0};
    }
    // A lone "\r" at the end of all that has come, with more to come, may be a "\r\n" yet.
    if (end.length == 1 && good[end.at] == '\r' && end.at + 1 == buffer_.size() && !ended_) {
        return {good.size(), 0};
    }
    return {end.at, end.length};
}

}  // namespace quarnel::cli
