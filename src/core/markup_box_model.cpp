#include "core/markup_box_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/text.h"

namespace quarnel::core {

namespace {

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace

MarkupBoxModel::MarkupBoxModel(Measure measure) : measure_(std::move(measure)) {
    // Sizes the width table that advance() indexes unchecked, and gives the still empty text its
    // one line, which extend() and drag() need.
    fontChanged();
}

void MarkupBoxModel::setText(std::u16string_view text) {
    text_ = text;
    anchor_ = cursor_ = 0;
    cursorAtLineEnd_ = false;
    goalX_ = -1;
    selecting_ = false;
    top_ = 0;
    relayout();
}

void MarkupBoxModel::fontChanged() {
    // One slot for each char16_t value; a negative entry makes advance() measure that character on
    // its next use.
    widths_.assign(0x10000, -1.0f);
    relayout();
}

void MarkupBoxModel::setView(double width, int height, int lineHeight) {
    lineHeight_ = std::max(1, lineHeight);
    height_ = std::max(1, height);
    visibleLines_ = std::max(1, height_ / lineHeight_);
    width = std::max(1.0, width);
    // Only the width moves line breaks. A new height just changes how far the text can scroll, so
    // clamping the top line again is enough.
    if (width != width_) {
        width_ = width;
        relayout();
    } else {
        scrollTo(top_);
    }
}

double MarkupBoxModel::advance(std::size_t index, int& units) const {
    units = static_cast<int>(engine::CharacterUnits(text_, index));
    if (units == 1) {
        const float cached = widths_[text_[index]];
        if (cached >= 0) {
            return cached;
        }
    }
    return measureAt(index, units);
}

[[gnu::noinline, gnu::cold]] double MarkupBoxModel::measureAt(std::size_t index, int units) const {
    const std::u16string_view character(text_.data() + index, static_cast<std::size_t>(units));
    if (units == 2) {
        return measure_(character);
    }
    const double width = measure_(character);
    widths_[text_[index]] = static_cast<float>(width);
    return static_cast<float>(width);
}

void MarkupBoxModel::relayout() {
    lines_ = WrapText(text_, width_,
                      [this](std::size_t index, int& units) { return advance(index, units); });
    scrollTo(top_);
}

std::u16string_view MarkupBoxModel::lineText(std::size_t index) const {
    const WrappedLine& l = lines_.at(index);
    return std::u16string_view(text_).substr(l.start, l.end - l.start);
}

int MarkupBoxModel::lastTop() const {
    // Ten lines with four in view give 6; a text shorter than the view gives 0.
    return std::max(0, static_cast<int>(lines_.size()) - visibleLines_);
}

void MarkupBoxModel::scrollTo(int line) {
    top_ = std::clamp(line, 0, lastTop());
}

void MarkupBoxModel::scroll(BoxMove move) {
    switch (move) {
        case BoxMove::LineUp:
            scrollTo(top_ - 1);
            break;
        case BoxMove::LineDown:
            scrollTo(top_ + 1);
            break;
        case BoxMove::PageUp:
            scrollTo(top_ - visibleLines_);
            break;
        case BoxMove::PageDown:
            scrollTo(top_ + visibleLines_);
            break;
        case BoxMove::TextStart:
            scrollTo(0);
            break;
        case BoxMove::TextEnd:
            scrollTo(lastTop());
            break;
        default:
            break;
    }
}

BoxKeyResult MarkupBoxModel::key(KeyPress press) {
    if (press.control && press.key == Key::A) {
        selectAll();
        return BoxKeyResult::Moved;
    }
    if (press.control && (press.key == Key::C || press.key == Key::Insert)) {
        return BoxKeyResult::Copy;
    }
    BoxMove to{};
    switch (press.key) {
        case Key::Left:
            to = press.control ? BoxMove::WordBack : BoxMove::CharBack;
            break;
        case Key::Right:
            to = press.control ? BoxMove::WordForward : BoxMove::CharForward;
            break;
        case Key::Up:
            to = BoxMove::LineUp;
            break;
        case Key::Down:
            to = BoxMove::LineDown;
            break;
        case Key::PageUp:
            to = BoxMove::PageUp;
            break;
        case Key::PageDown:
            to = BoxMove::PageDown;
            break;
        case Key::Home:
            to = press.control ? BoxMove::TextStart : BoxMove::LineStart;
            break;
        case Key::End:
            to = press.control ? BoxMove::TextEnd : BoxMove::LineEnd;
            break;
        default:
            return BoxKeyResult::Ignored;
    }
    if (press.shift) {
        extend(to);
    } else {
        move(to);
    }
    return BoxKeyResult::Moved;
}

std::u16string_view MarkupBoxModel::selectedText() const {
    return std::u16string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
}

void MarkupBoxModel::selectAll() {
    goalX_ = -1;
    anchor_ = 0;
    cursor_ = text_.size();
    cursorAtLineEnd_ = false;
}

std::size_t MarkupBoxModel::lineOf(std::size_t index) const {
    // The last line starting at or before the index: a position where a wrapped line ends
    // belongs to the next line, as a caret there would stand at its start.
    const auto after =
        std::upper_bound(lines_.begin(), lines_.end(), index,
                         [](std::size_t i, const WrappedLine& l) { return i < l.start; });
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (after - lines_.begin()) - 1));
}

std::size_t MarkupBoxModel::cursorLine() const {
    const std::size_t line = lineOf(cursor_);
    if (cursorAtLineEnd_ && line > 0 && lines_[line].start == cursor_ &&
        lines_[line - 1].end == cursor_) {
        return line - 1;
    }
    return line;
}

void MarkupBoxModel::placeCursor(std::size_t index, std::size_t line) {
    cursor_ = index;
    // A press below the last line passes a line number past the end, hence the bounds check.
    cursorAtLineEnd_ = line < lines_.size() && index == lines_[line].end;
}

void MarkupBoxModel::moveCaret(BoxMove move) {
    const std::size_t n = text_.size();
    const std::size_t lineIndex = cursorLine();
    const WrappedLine current = lines_[lineIndex];
    // As far across another line as the caret stood when the moves up and down began, or
    // that line's end where it is shorter.
    const bool vertical = move == BoxMove::LineUp || move == BoxMove::LineDown ||
                          move == BoxMove::PageUp || move == BoxMove::PageDown;
    if (!vertical) {
        goalX_ = -1;
    } else if (goalX_ < 0) {
        goalX_ = widthOf(current.start, cursor_);
    }
    const auto toLine = [&](std::ptrdiff_t delta) {
        const auto target = static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(lineIndex) + delta, 0,
                                       static_cast<std::ptrdiff_t>(lines_.size()) - 1));
        placeCursor(indexOnLine(target, goalX_), target);
    };
    cursorAtLineEnd_ = false;
    switch (move) {
        case BoxMove::CharBack:
            if (cursor_ > 0) {
                --cursor_;
                if (cursor_ > 0 && ((engine::IsLowSurrogate(text_[cursor_]) &&
                                     engine::IsHighSurrogate(text_[cursor_ - 1])) ||
                                    (text_[cursor_] == u'\n' && text_[cursor_ - 1] == u'\r'))) {
                    --cursor_;
                }
            }
            break;
        case BoxMove::CharForward:
            if (cursor_ < n) {
                const bool crlf =
                    text_[cursor_] == u'\r' && cursor_ + 1 < n && text_[cursor_ + 1] == u'\n';
                cursor_ += crlf ? 2 : engine::CharacterUnits(text_, cursor_);
            }
            break;
        case BoxMove::WordBack:
            // To the start of the word before the caret, over the white space first.
            while (cursor_ > 0 && IsWhiteSpace(text_[cursor_ - 1])) {
                --cursor_;
            }
            while (cursor_ > 0 && !IsWhiteSpace(text_[cursor_ - 1])) {
                --cursor_;
            }
            break;
        case BoxMove::WordForward:
            // To the start of the next word, over the rest of this one and the space after.
            while (cursor_ < n && !IsWhiteSpace(text_[cursor_])) {
                ++cursor_;
            }
            while (cursor_ < n && IsWhiteSpace(text_[cursor_])) {
                ++cursor_;
            }
            break;
        case BoxMove::LineUp:
            toLine(-1);
            break;
        case BoxMove::LineDown:
            toLine(1);
            break;
        case BoxMove::PageUp:
            toLine(-visibleLines_);
            break;
        case BoxMove::PageDown:
            toLine(visibleLines_);
            break;
        case BoxMove::LineStart:
            cursor_ = current.start;
            break;
        case BoxMove::LineEnd:
            placeCursor(current.end, lineIndex);
            break;
        case BoxMove::TextStart:
            cursor_ = 0;
            break;
        case BoxMove::TextEnd:
            cursor_ = n;
            break;
    }
}

void MarkupBoxModel::extend(BoxMove move) {
    moveCaret(move);
    showCursor();
}

void MarkupBoxModel::move(BoxMove move) {
    if (hasSelection() && (move == BoxMove::CharBack || move == BoxMove::CharForward)) {
        // The caret already at that end stays on its line where the line wraps.
        const std::size_t to = move == BoxMove::CharBack ? selectionStart() : selectionEnd();
        if (to != cursor_) {
            cursor_ = to;
            cursorAtLineEnd_ = false;
        }
    } else {
        if (move == BoxMove::PageUp || move == BoxMove::PageDown) {
            // The view turns a page with the caret, which keeps its row where it can.
            scroll(move);
        }
        moveCaret(move);
    }
    anchor_ = cursor_;
    showCursor();
}

double MarkupBoxModel::caretX() const {
    return widthOf(lines_[cursorLine()].start, cursor_);
}

void MarkupBoxModel::showCursor() {
    const int line = static_cast<int>(cursorLine());
    if (line < top_) {
        scrollTo(line);
    } else if (line >= top_ + visibleLines_) {
        scrollTo(line - visibleLines_ + 1);
    }
}

std::size_t MarkupBoxModel::indexAt(int row, double x) const {
    const int line = top_ + row;
    if (line >= static_cast<int>(lines_.size())) {
        return text_.size();
    }
    return indexOnLine(static_cast<std::size_t>(line), x);
}

std::size_t MarkupBoxModel::indexOnLine(std::size_t line, double x) const {
    const WrappedLine& l = lines_[line];
    double left = 0;
    int units = 1;
    for (std::size_t i = l.start; i < l.end; i += static_cast<std::size_t>(units)) {
        const double w = advance(i, units);
        if (x < left + w / 2) {
            return i;
        }
        left += w;
    }
    return l.end;
}

double MarkupBoxModel::widthOf(std::size_t from, std::size_t to) const {
    double width = 0;
    int units = 1;
    for (std::size_t i = from; i < to; i += static_cast<std::size_t>(units)) {
        width += advance(i, units);
    }
    return width;
}

int MarkupBoxModel::rowAt(double y) const {
    // A strip too low for a whole line counts as the last row: height 100 and line height 16 show
    // six lines, and y = 98 gives 6, clamped to 5.
    return std::clamp(static_cast<int>(std::floor(y / lineHeight_)), 0, visibleLines_ - 1);
}

void MarkupBoxModel::press(double x, double y, bool extend) {
    goalX_ = -1;
    const int row = rowAt(y);
    placeCursor(indexAt(row, x), static_cast<std::size_t>(top_ + row));
    dragX_ = x;
    dragY_ = y;
    if (!extend) {
        anchor_ = cursor_;
    }
    selecting_ = true;
}

void MarkupBoxModel::dragScroll() {
    if (dragScrolling()) {
        drag(dragX_, dragY_);
    }
}

void MarkupBoxModel::drag(double x, double y) {
    if (!selecting_) {
        return;
    }
    dragX_ = x;
    dragY_ = y;
    int row = rowAt(y);
    if (y < 0) {
        // Past the top of the text the selection runs to its start; else the line just
        // scrolled into view.
        const bool atTop = top_ == 0;
        scroll(BoxMove::LineUp);
        if (atTop) {
            placeCursor(0, 0);
            return;
        }
        row = 0;
    } else if (y >= height_) {
        // Taken before scrolling, so the step that reveals the last line still follows x and only
        // the next one jumps to the text's end.
        const bool atBottom = top_ == lastTop();
        scroll(BoxMove::LineDown);
        if (atBottom) {
            placeCursor(text_.size(), lines_.size() - 1);
            return;
        }
        row = visibleLines_ - 1;
    }
    placeCursor(indexAt(row, x), static_cast<std::size_t>(top_ + row));
}

void MarkupBoxModel::selectWordAt(double x, double y) {
    const std::size_t at = indexAt(rowAt(y), x);
    std::size_t from = at;
    std::size_t to = at;
    while (from > 0 && !IsWhiteSpace(text_[from - 1])) {
        --from;
    }
    while (to < text_.size() && !IsWhiteSpace(text_[to])) {
        ++to;
    }
    anchor_ = from;
    cursor_ = to;
    cursorAtLineEnd_ = false;
    goalX_ = -1;
}

}  // namespace quarnel::core
