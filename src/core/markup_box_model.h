#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.h"
#include "core/text_wrap.h"

namespace quarnel::core {

/// A move of the view or of the caret (the selection's moving end).
enum class BoxMove {
    CharBack,
    CharForward,
    WordBack,
    WordForward,
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
};

/// What a key did in the markup box: what a front end shows again, or does itself.
enum class BoxKeyResult { Ignored, Moved, Copy };

/// The markup box without a toolkit: the text, its wrapping at the box's width, the lines
/// in view, the caret, and the selection as a range from an anchor to the caret that the
/// mouse and the keys move. A front end measures characters, draws the lines in view and
/// the caret, and turns its events into calls here, so that both front ends wrap, scroll,
/// move and select alike, as a read-only text box does. Nothing here edits.
class MarkupBoxModel {
  public:
    /// The width of one character (one or two UTF-16 units) in the front end's pixels.
    using Measure = std::function<double(std::u16string_view character)>;

    explicit MarkupBoxModel(Measure measure);

    /// Replaces the whole text; the view goes to the top and nothing is selected.
    void setText(std::u16string_view text);
    /// The whole text.
    const std::u16string& text() const { return text_; }
    /// The font changed: every width is measured again and the text wraps anew.
    void fontChanged();
    /// The room for text: its width and height, and the height of a line; as many whole
    /// lines as fit are in view.
    void setView(double width, int height, int lineHeight);

    /// Lines the text wraps into (at least one).
    std::size_t lineCount() const { return lines_.size(); }
    /// One wrapped line.
    WrappedLine line(std::size_t index) const { return lines_.at(index); }
    /// The text of one wrapped line, without its line break.
    std::u16string_view lineText(std::size_t index) const;
    /// How many whole lines the box shows.
    int visibleLines() const { return visibleLines_; }
    /// The first line in view.
    int top() const { return top_; }
    /// The last line that can be first in view.
    int lastTop() const;
    /// Scrolls so that `line` is first in view, as far as the text allows.
    void scrollTo(int line);
    /// Scrolls the view by a line, a page or to either end, leaving the caret where it is;
    /// other moves do nothing.
    void scroll(BoxMove move);

    /// Where the selection started and where its moving end, the caret, is.
    std::size_t anchor() const { return anchor_; }
    std::size_t cursor() const { return cursor_; }
    std::size_t selectionStart() const { return anchor_ < cursor_ ? anchor_ : cursor_; }
    std::size_t selectionEnd() const { return anchor_ < cursor_ ? cursor_ : anchor_; }
    bool hasSelection() const { return anchor_ != cursor_; }
    /// The selected text.
    std::u16string_view selectedText() const;
    /// Selects everything.
    void selectAll();
    /// Moves the caret, keeping the anchor, and scrolls it into view.
    void extend(BoxMove move);
    /// Moves the caret and drops the selection, and scrolls the caret into view. Back and
    /// forward by a character from a selection go to its start and its end.
    void move(BoxMove move);
    /// A key in the box, as in a read-only text box. Ctrl+C and Ctrl+Insert ask the front
    /// end to copy, Ctrl+A selects all. Left and Right move the caret a character (with Ctrl
    /// a word), Up and Down a line, Page Up and Page Down a page (and the view with it),
    /// Home and End to the ends of the line, with Ctrl to the ends of the text; with Shift
    /// the caret moves and the anchor stays, else the selection goes.
    BoxKeyResult key(KeyPress press);
    /// The wrapped line the caret is on (where a line wraps, the line it came from).
    std::size_t caretLine() const { return cursorLine(); }
    /// How far the caret stands from the start of its line, in the front end's pixels.
    double caretX() const;

    /// The width of text [from, to) as drawn in one run.
    double widthOf(std::size_t from, std::size_t to) const;

    // The pointer's (x, y) counts from the top-left corner of the first line in view.

    /// A press of the selecting button: the cursor goes to the nearest position on the
    /// line in view under it, and with `extend` the anchor stays.
    void press(double x, double y, bool extend);
    /// The pointer moved with the button held: the selection follows it, and a pointer
    /// above or below the room for text scrolls it a line.
    void drag(double x, double y);
    /// How often a drag that rests past the top or bottom of the room for text scrolls it
    /// on, as a text box does while its button is held.
    static constexpr std::chrono::milliseconds kDragScrollInterval{50};
    /// Whether the pointer of a drag rests past the top or bottom: the front end then calls
    /// dragScroll() every kDragScrollInterval until this turns false.
    bool dragScrolling() const { return selecting_ && (dragY_ < 0 || dragY_ >= height_); }
    /// One more line of a drag resting past the edge, as if the pointer had moved there again.
    void dragScroll();
    /// The button is released.
    void release() { selecting_ = false; }
    /// Whether a press is being followed.
    bool selecting() const { return selecting_; }
    /// Selects the word (the run between white space) at a point.
    void selectWordAt(double x, double y);

  private:
    // The line in view under `y`, counted from the first in view.
    int rowAt(double y) const;
    // The position nearest to `x` on the `row`-th line in view; past the last line, the end.
    std::size_t indexAt(int row, double x) const;
    // The position nearest to `x` on a line.
    std::size_t indexOnLine(std::size_t line, double x) const;
    double advance(std::size_t index, int& units) const;
    // The character at `index` measured (and a 16-bit one kept in widths_): apart from
    // advance(), so that the wrapping loop around it keeps its sums in registers.
    double measureAt(std::size_t index, int units) const;
    void relayout();
    std::size_t lineOf(std::size_t index) const;
    // The line the cursor is on: where a line wraps, its end and the next line's start are
    // one position, which belongs to the line the cursor came from.
    std::size_t cursorLine() const;
    // Where a move of the caret from where it is takes it.
    void moveCaret(BoxMove move);
    // Puts the cursor at `index`, at the end of `line` when it is that line's end.
    void placeCursor(std::size_t index, std::size_t line);
    void showCursor();

    Measure measure_;
    std::u16string text_;
    std::vector<WrappedLine> lines_;
    mutable std::vector<float> widths_;  // of each 16-bit character; < 0 not yet measured
    double width_ = 1;
    int height_ = 1;
    int lineHeight_ = 1;
    int visibleLines_ = 1;
    int top_ = 0;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
    double dragX_ = 0;  // where the pointer of the drag was last
    double dragY_ = 0;
    bool cursorAtLineEnd_ = false;  // at a wrap: on the line above, not at the next one's start
    double goalX_ = -1;             // where moves up and down keep the caret across; < 0 unset
    bool selecting_ = false;
};

}  // namespace quarnel::core
