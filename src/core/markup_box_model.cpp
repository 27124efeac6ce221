/*
 * Keeps a text wrapped at the view's width and turns keys and pointer positions into a scroll
 * position and a selection between anchor and cursor. A new text, width or font goes through
 * relayout(), which rebuilds the lines from measured widths and then clamps the first line in
 * view. Pointer calls turn y into a row and x into an index; key() either scrolls or calls
 * extend(). A position where a line wraps lies on two lines, so cursorAtLineEnd_ has to be updated
 * whenever cursor_ moves. drag() has no effect until press() has started a selection.
 */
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
    selecting_ = false;
    // Reset before relayout(), which otherwise keeps the old scroll position as far as the new
    // text allows.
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
    const std::u16string_view character(text_.data() + index, static_cast<std::size_t>(units));
    // The table is keyed by a single unit, so a surrogate pair is measured on each call.
    if (units == 2) {
        return measure_(character);
    }
    float& cached = widths_[text_[index]];
    if (cached < 0) {
        cached = static_cast<float>(measure_(character));
    }
    // The first call returns the rounded float as well, so wrapping and hit-testing add up the
    // same widths.
    return cached;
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
        return BoxKeyResult::Selected;
    }
    if (press.control && (press.key == Key::C || press.key == Key::Insert)) {
        return BoxKeyResult::Copy;
    }
    // Ctrl with a key not handled above falls through to here, so Ctrl+Left acts as Left.
    BoxMove move{};
    switch (press.key) {
        case Key::Left:
            move = BoxMove::CharBack;
            break;
        case Key::Right:
            move = BoxMove::CharForward;
            break;
        case Key::Up:
            move = BoxMove::LineUp;
            break;
        case Key::Down:
            move = BoxMove::LineDown;
            break;
        case Key::PageUp:
            move = BoxMove::PageUp;
            break;
        case Key::PageDown:
            move = BoxMove::PageDown;
            break;
        case Key::Home:
            // Without Shift the move goes to scroll(), which ignores LineStart and LineEnd, so the
            // text's ends are used there.
            move = press.shift && !press.control ? BoxMove::LineStart : BoxMove::TextStart;
            break;
        case Key::End:
            move = press.shift && !press.control ? BoxMove::LineEnd : BoxMove::TextEnd;
            break;
        default:
            return BoxKeyResult::Ignored;
    }
    if (press.shift) {
        extend(move);
        return BoxKeyResult::Selected;
    }
    scroll(move);
    return BoxKeyResult::Scrolled;
}

std::u16string_view MarkupBoxModel::selectedText() const {
    return std::u16string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
}

void MarkupBoxModel::selectAll() {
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

void MarkupBoxModel::extend(BoxMove move) {
    const std::size_t n = text_.size();
    // Read before the flag is cleared below; otherwise a move down from the end of a wrapped line
    // would count from the line after it.
    const std::size_t lineIndex = cursorLine();
    const WrappedLine current = lines_[lineIndex];
    // The same column on another line, or that line's end where it is shorter.
    const auto toLine = [&](std::ptrdiff_t delta) {
        const auto target = static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(lineIndex) + delta, 0,
                                       static_cast<std::ptrdiff_t>(lines_.size()) - 1));
        const WrappedLine& l = lines_[target];
        // The column counts UTF-16 units, not pixels: from 6 on line [0, 6) to line [6, 9) it is
        // min(6 + 6, 9) = 9.
        std::size_t at = std::min(l.start + (cursor_ - current.start), l.end);
        // Steps back so that the cursor never splits a surrogate pair.
        if (at > l.start && at < n && engine::IsLowSurrogate(text_[at]) &&
            engine::IsHighSurrogate(text_[at - 1])) {
            --at;
        }
        placeCursor(at, target);
    };
    // Moves that end on a line's end set this again through placeCursor().
    cursorAtLineEnd_ = false;
    switch (move) {
        case BoxMove::CharBack:
            if (cursor_ > 0) {
                // After one unit back the cursor may stand inside a surrogate pair or a CR LF; a
                // second step takes it to the front.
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
    showCursor();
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
    const WrappedLine& l = lines_[static_cast<std::size_t>(line)];
    double left = 0;
    int units = 1;
    for (std::size_t i = l.start; i < l.end; i += static_cast<std::size_t>(units)) {
        const double w = advance(i, units);
        // The middle of a character decides: with widths of 8, x = 11 is past 4 but before 12, so
        // the second character's index is returned.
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
    // Works on the whole text, so a word wrapped over several lines is selected in full. With
    // white space on both sides the selection stays empty.
    while (from > 0 && !IsWhiteSpace(text_[from - 1])) {
        --from;
    }
    while (to < text_.size() && !IsWhiteSpace(text_[to])) {
        ++to;
    }
    anchor_ = from;
    cursor_ = to;
    cursorAtLineEnd_ = false;
}

}  // namespace quarnel::core
