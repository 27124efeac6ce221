/*
 * Checks how a text wraps into lines, how the view scrolls over them and how mouse and keys select
 * parts of it, without a window or a real font. The width function gives each character 10 px, so
 * expected offsets can be counted by hand. A selection runs between an anchor and a cursor: a
 * plain press sets both, while a shift-press, drag and extend move the cursor alone. Positions are
 * offsets in UTF-16 units from 0.
 */
#include "core/markup_box_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quarnel::core {
namespace {

// Every character 10 px wide and every line 10 px high: a line of 100 px holds ten.
struct Box {
    // Counts the calls for each character, which shows whether a width came from the cache. It has
    // to stand before model, whose width function writes to it and captures this, so a Box must
    // not be copied or moved.
    std::map<std::u16string, int> measured;
    MarkupBoxModel model{[this](std::u16string_view c) {
        ++measured[std::u16string(c)];
        return 10.0;
    }};
    explicit Box(std::u16string_view text, int visible = 2) {
        model.setView(100, visible * 10, 10);
        model.setText(text);
    }
};

// 63 characters in three pieces of 21. At ten a line they make seven lines starting at 0, 6, 16,
// 27, 37, 48 and 58, so with two in view lastTop() is 5.
const std::u16string kTags = u"<Font Color=#FF0000>a<Font Color=#00FF00>b<Font Color=#0000FF>c";

TEST(MarkupBoxModel, WrapsAtItsWidthAndMeasuresEachCharacterOnce) {
    Box b(kTags);
    ASSERT_EQ(b.model.lineCount(), 7u);
    // The first line breaks after its space, at six characters. The next ten hold no space, so the
    // second line is cut at ten. This one has eleven, the last being the hanging space.
    EXPECT_EQ(b.model.lineText(2), u"000>a<Font ") << "spaces hang past the edge";
    EXPECT_EQ(b.model.lineText(0), u"<Font ");
    EXPECT_EQ(b.model.lineText(1), u"Color=#FF0");
    std::u16string joined;
    for (std::size_t i = 0; i < b.model.lineCount(); ++i) {
        joined += b.model.lineText(i);
    }
    EXPECT_EQ(joined, kTags);
    EXPECT_EQ(b.measured[u"F"], 1) << "widths are cached";
    // Five characters fit now. The new wrap uses the cached widths, which is why the count for F
    // is just 2 after the font change.
    b.model.setView(50, 20, 10);
    EXPECT_GT(b.model.lineCount(), 7u) << "a narrower box wraps again";
    b.model.fontChanged();
    EXPECT_EQ(b.measured[u"F"], 2) << "a new font is measured again";
}

TEST(MarkupBoxModel, ADragSelectsExactlyThePartItCrosses) {
    Box b(kTags);
    b.model.press(0, 5, false);
    b.model.drag(50, 5);
    b.model.release();
    EXPECT_EQ(b.model.selectedText(), u"<Font");
    // From the middle of the second line back up to the third character of the first.
    b.model.press(34, 15, false);
    b.model.drag(16, 5);
    EXPECT_EQ(b.model.selectedText(), u"ont Col");
    EXPECT_EQ(b.model.anchor(), 9u);
    EXPECT_EQ(b.model.cursor(), 2u);
    // A shift-press extends from the anchor.
    b.model.release();
    // The anchor stays at 9 while the cursor crosses it, from 2 to 16, the end of the second line.
    b.model.press(100, 15, true);
    EXPECT_TRUE(b.model.selecting());
    EXPECT_EQ(b.model.selectedText(), u"or=#FF0");
}

TEST(MarkupBoxModel, ADragPastTheEdgesScrollsAndReachesBothEnds) {
    Box b(kTags);
    b.model.press(30, 5, false);
    int moves = 0;
    while (b.model.top() < b.model.lastTop()) {
        // y = 55 is below the 20 px box. Each move scrolls one line and puts the cursor at the
        // start of the lowest line in view, so reaching the end of the text takes one move more.
        b.model.drag(0, 55);
        ++moves;
        EXPECT_EQ(b.model.cursor(),
                  b.model.line(static_cast<std::size_t>(b.model.top()) + 1).start);
    }
    EXPECT_EQ(moves, b.model.lastTop()) << "a line per move";
    b.model.drag(0, 55);
    EXPECT_EQ(b.model.cursor(), kTags.size()) << "past the last line: the end";
    EXPECT_EQ(b.model.selectedText(), kTags.substr(3));
    while (b.model.top() > 0) {
        b.model.drag(0, -5);
    }
    b.model.drag(0, -5);
    EXPECT_EQ(b.model.cursor(), 0u) << "past the first line: the start";
    b.model.release();
    // With the button held, this point would be offset 6, the start of the second line.
    b.model.drag(0, 15);
    EXPECT_EQ(b.model.cursor(), 0u) << "no button held, nothing follows";
}

// A drag that rests past an edge goes on scrolling, a line at each beat, until the text
// ends, the pointer comes back in or the button is released.
TEST(MarkupBoxModel, ADragRestingPastAnEdgeKeepsScrolling) {
    Box b(kTags);
    b.model.press(30, 5, false);
    EXPECT_FALSE(b.model.dragScrolling()) << "inside the box";
    // The move itself scrolls once, so the beats below count from 2.
    b.model.drag(0, 25);
    ASSERT_TRUE(b.model.dragScrolling());
    EXPECT_EQ(b.model.top(), 1);
    for (int beat = 2; beat <= b.model.lastTop(); ++beat) {
        b.model.dragScroll();
        EXPECT_EQ(b.model.top(), beat);
        EXPECT_EQ(b.model.cursor(), b.model.line(static_cast<std::size_t>(beat) + 1).start);
    }
    // The view can go no further, so this beat moves just the cursor, from 58 to 63.
    b.model.dragScroll();
    EXPECT_EQ(b.model.cursor(), kTags.size()) << "past the last line: the end";
    // One line back for the move and one for the beat: 5, 4, 3.
    b.model.drag(0, -1);
    b.model.dragScroll();
    EXPECT_EQ(b.model.top(), b.model.lastTop() - 2) << "above the box it scrolls back up";
    b.model.drag(30, 5);
    EXPECT_FALSE(b.model.dragScrolling()) << "back inside";
    b.model.drag(0, -1);
    b.model.release();
    EXPECT_FALSE(b.model.dragScrolling()) << "released";
    const int top = b.model.top();
    b.model.dragScroll();
    EXPECT_EQ(b.model.top(), top);
}

TEST(MarkupBoxModel, ShiftedKeysMoveTheCursorAndTheViewFollows) {
    // A surrogate pair, a CR LF and wrapped lines.
    const std::u16string text = u"ab\U0001F600cd\r\nefghijklmnopqrstuvwxyz";
    Box b(text, 1);
    b.model.extend(BoxMove::CharForward);
    b.model.extend(BoxMove::CharForward);
    b.model.extend(BoxMove::CharForward);
    EXPECT_EQ(b.model.cursor(), 4u) << "over the pair whole";
    // LineEnd stops before the CR LF, at 6.
    b.model.extend(BoxMove::LineEnd);
    b.model.extend(BoxMove::CharForward);
    EXPECT_EQ(b.model.cursor(), 8u) << "over CR LF whole";
    b.model.extend(BoxMove::CharBack);
    EXPECT_EQ(b.model.cursor(), 6u);
    EXPECT_EQ(b.model.selectedText(), u"ab\U0001F600cd");
    // 6 units into the first line becomes 8 + 6 = 14, the pair counting as two.
    b.model.extend(BoxMove::LineDown);
    EXPECT_EQ(b.model.cursor(), 14u) << "the same column on the next line";
    EXPECT_EQ(b.model.top(), 1) << "the cursor's line is shown";
    b.model.extend(BoxMove::TextEnd);
    EXPECT_EQ(b.model.top(), b.model.lastTop());
    EXPECT_EQ(b.model.selectedText(), text);
    // A page is as many lines as are in view, here one, so the cursor goes from the last line to
    // the one starting at 18.
    b.model.extend(BoxMove::PageUp);
    b.model.extend(BoxMove::LineStart);
    EXPECT_EQ(b.model.cursor(), 18u);
    b.model.extend(BoxMove::TextStart);
    EXPECT_FALSE(b.model.hasSelection());
    EXPECT_EQ(b.model.top(), 0);
}

TEST(MarkupBoxModel, KeysScrollSelectOrAskForACopy) {
    // Four lines of ten, two in view, the second line at the top, nothing selected.
    const std::u16string text = u"abcdefghijabcdefghijabcdefghijabcdefghij";
    // Shift+Down and Shift+End both lead to offset 10, yet the view differs: Down puts the cursor
    // on the second line, already in view, while End keeps it on the first, so the top goes to 0.
    const struct {
        KeyPress press;
        BoxKeyResult result;
        int top;
        std::size_t start, end;  // the selection
    } cases[] = {
        {{Key::Down}, BoxKeyResult::Scrolled, 2, 0, 0},
        {{Key::Up}, BoxKeyResult::Scrolled, 0, 0, 0},
        {{Key::PageDown}, BoxKeyResult::Scrolled, 2, 0, 0},
        {{Key::PageUp}, BoxKeyResult::Scrolled, 0, 0, 0},
        {{Key::Home}, BoxKeyResult::Scrolled, 0, 0, 0},
        {{Key::End}, BoxKeyResult::Scrolled, 2, 0, 0},
        {{Key::Home, false, true}, BoxKeyResult::Scrolled, 0, 0, 0},
        {{Key::End, false, true}, BoxKeyResult::Scrolled, 2, 0, 0},
        {{Key::Left}, BoxKeyResult::Scrolled, 1, 0, 0},
        {{Key::Right, true}, BoxKeyResult::Selected, 0, 0, 1},
        {{Key::Down, true}, BoxKeyResult::Selected, 1, 0, 10},
        {{Key::End, true}, BoxKeyResult::Selected, 0, 0, 10},
        {{Key::End, true, true}, BoxKeyResult::Selected, 2, 0, 40},
        {{Key::PageDown, true}, BoxKeyResult::Selected, 1, 0, 20},
        {{Key::A, false, true}, BoxKeyResult::Selected, 1, 0, 40},
        {{Key::C, false, true}, BoxKeyResult::Copy, 1, 0, 0},
        {{Key::Insert, false, true}, BoxKeyResult::Copy, 1, 0, 0},
        {{Key::A}, BoxKeyResult::Ignored, 1, 0, 0},
        {{Key::C}, BoxKeyResult::Ignored, 1, 0, 0},
        {{Key::Insert}, BoxKeyResult::Ignored, 1, 0, 0},
        {{Key::Other, true, true}, BoxKeyResult::Ignored, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // A new box for each row, so no row depends on the one before.
        Box b(text);
        b.model.scrollTo(1);
        const int key = static_cast<int>(c.press.key);
        EXPECT_EQ(b.model.key(c.press), c.result) << key << " " << c.press.shift << c.press.control;
        EXPECT_EQ(b.model.top(), c.top) << key << " " << c.press.shift << c.press.control;
        EXPECT_EQ(b.model.selectionStart(), c.start) << key;
        EXPECT_EQ(b.model.selectionEnd(), c.end) << key << " " << c.press.shift << c.press.control;
    }
    // After a selection, Shift+Home goes back to the start of the cursor's line.
    Box b(text);
    b.model.key({Key::End, true, true});
    b.model.key({Key::Home, true});
    EXPECT_EQ(b.model.selectionStart(), 0u);
    EXPECT_EQ(b.model.selectionEnd(), 30u);
}

// Where a line wraps, its end and the next line's start are one position in the text. As
// in an editor, the cursor that got there from the line above (End, or a press past the
// line's end) stays on that line, and moves from there as from that line.
TEST(MarkupBoxModel, TheEndOfAWrappedLineBelongsToTheLineTheCursorCameFrom) {
    // kTags wraps into "<Font " [0, 6), "Color=#FF0" [6, 16), "000>a<Font " [16, 27), ...
    const struct {
        const char* what;
        double pressX, pressY;  // where the selection starts
        std::vector<BoxMove> moves;
        std::size_t cursor;
        std::u16string_view selected;
    } cases[] = {
        {"End", 0, 5, {BoxMove::LineEnd}, 6, u"<Font "},
        {"End twice", 0, 5, {BoxMove::LineEnd, BoxMove::LineEnd}, 6, u"<Font "},
        {"End, Home", 0, 5, {BoxMove::LineEnd, BoxMove::LineStart}, 0, u""},
        {"End on the second line, twice",
         0,
         15,
         {BoxMove::LineEnd, BoxMove::LineEnd},
         16,
         u"Color=#FF0"},
        {"End, Down: the same column",
         0,
         5,
         {BoxMove::LineEnd, BoxMove::LineDown},
         12,
         u"<Font Color="},
        {"End, Up", 0, 15, {BoxMove::LineEnd, BoxMove::LineUp}, 6, u""},
        {"End, Up, Home",
         0,
         15,
         {BoxMove::LineEnd, BoxMove::LineUp, BoxMove::LineStart},
         0,
         u"<Font "},
        {"End, Down to a line's end, Home",
         30,
         5,
         {BoxMove::LineEnd, BoxMove::LineDown, BoxMove::LineUp, BoxMove::LineStart},
         0,
         u"<Fo"},
        {"End, Right: into the next line",
         0,
         5,
         {BoxMove::LineEnd, BoxMove::CharForward},
         7,
         u"<Font C"},
        {"Right to the wrap: the next line's start",
         50,
         5,
         {BoxMove::CharForward, BoxMove::LineStart},
         6,
         u" "},
        {"a press past a line's end, Home", 95, 5, {BoxMove::LineStart}, 0, u"<Font "},
        {"a press past a line's end, End", 95, 5, {BoxMove::LineEnd}, 6, u""},
        {"a press past a line's end, Down", 95, 5, {BoxMove::LineDown}, 12, u"Color="},
    };
    for (const auto& c : cases) {
        // Four lines in view are enough for these moves, so scrolling plays no part.
        Box b(kTags, 4);
        b.model.press(c.pressX, c.pressY, false);
        b.model.release();
        for (const BoxMove move : c.moves) {
            b.model.extend(move);
        }
        EXPECT_EQ(b.model.cursor(), c.cursor) << c.what;
        EXPECT_EQ(b.model.selectedText(), c.selected) << c.what;
    }
}

TEST(MarkupBoxModel, ScrollsWithinTheTextAndANewTextStartsAfresh) {
    Box b(kTags);
    // Each step starts from the top the last one left. A page is two lines, so 1 goes to 3 and 5
    // back to 3; the ends hold, and sideways moves don't scroll.
    const struct {
        BoxMove move;
        int top;
    } steps[] = {{BoxMove::LineUp, 0},   {BoxMove::LineDown, 1}, {BoxMove::PageDown, 3},
                 {BoxMove::TextEnd, 5},  {BoxMove::LineDown, 5}, {BoxMove::PageUp, 3},
                 {BoxMove::CharBack, 3}, {BoxMove::TextStart, 0}};
    for (const auto& step : steps) {
        b.model.scroll(step.move);
        EXPECT_EQ(b.model.top(), step.top) << static_cast<int>(step.move);
    }
    b.model.scrollTo(5);
    b.model.selectAll();
    EXPECT_EQ(b.model.selectedText(), kTags);
    // Five of the seven lines fit now, so the last top falls from 5 to 2.
    b.model.setView(100, 50, 10);
    EXPECT_EQ(b.model.top(), b.model.lastTop()) << "a taller box shows no space below the end";
    b.model.setText(u"new");
    EXPECT_EQ(b.model.top(), 0);
    EXPECT_FALSE(b.model.hasSelection());
}

TEST(MarkupBoxModel, ADoubleClickSelectsAWord) {
    Box b(u"one two\r\nthree");
    // x = 45 falls inside the t of "two", at [4, 7), and the selection stops before the CR LF.
    b.model.selectWordAt(45, 5);
    EXPECT_EQ(b.model.selectedText(), u"two");
    b.model.selectWordAt(0, 15);
    EXPECT_EQ(b.model.selectedText(), u"three");
}

}  // namespace
}  // namespace quarnel::core
