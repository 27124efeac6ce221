#include "core/markup_box_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quarnel::core {
namespace {

// Every character 10 px wide and every line 10 px high: a line of 100 px holds ten.
struct Box {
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

const std::u16string kTags = u"<Font Color=#FF0000>a<Font Color=#00FF00>b<Font Color=#0000FF>c";

TEST(MarkupBoxModel, WrapsAtItsWidthAndMeasuresEachCharacterOnce) {
    Box b(kTags);
    ASSERT_EQ(b.model.lineCount(), 7u);
    EXPECT_EQ(b.model.lineText(2), u"000>a<Font ") << "spaces hang past the edge";
    EXPECT_EQ(b.model.lineText(0), u"<Font ");
    EXPECT_EQ(b.model.lineText(1), u"Color=#FF0");
    std::u16string joined;
    for (std::size_t i = 0; i < b.model.lineCount(); ++i) {
        joined += b.model.lineText(i);
    }
    EXPECT_EQ(joined, kTags);
    EXPECT_EQ(b.measured[u"F"], 1) << "widths are cached";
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
    b.model.press(100, 15, true);
    EXPECT_TRUE(b.model.selecting());
    EXPECT_EQ(b.model.selectedText(), u"or=#FF0");
}

TEST(MarkupBoxModel, ADragPastTheEdgesScrollsAndReachesBothEnds) {
    Box b(kTags);
    b.model.press(30, 5, false);
    int moves = 0;
    while (b.model.top() < b.model.lastTop()) {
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
    b.model.drag(0, 15);
    EXPECT_EQ(b.model.cursor(), 0u) << "no button held, nothing follows";
}

TEST(MarkupBoxModel, ShiftedKeysMoveTheCursorAndTheViewFollows) {
    // A surrogate pair, a CR LF and wrapped lines.
    const std::u16string text = u"ab\U0001F600cd\r\nefghijklmnopqrstuvwxyz";
    Box b(text, 1);
    b.model.extend(BoxMove::CharForward);
    b.model.extend(BoxMove::CharForward);
    b.model.extend(BoxMove::CharForward);
    EXPECT_EQ(b.model.cursor(), 4u) << "over the pair whole";
    b.model.extend(BoxMove::LineEnd);
    b.model.extend(BoxMove::CharForward);
    EXPECT_EQ(b.model.cursor(), 8u) << "over CR LF whole";
    b.model.extend(BoxMove::CharBack);
    EXPECT_EQ(b.model.cursor(), 6u);
    EXPECT_EQ(b.model.selectedText(), u"ab\U0001F600cd");
    b.model.extend(BoxMove::LineDown);
    EXPECT_EQ(b.model.cursor(), 14u) << "the same column on the next line";
    EXPECT_EQ(b.model.top(), 1) << "the cursor's line is shown";
    b.model.extend(BoxMove::TextEnd);
    EXPECT_EQ(b.model.top(), b.model.lastTop());
    EXPECT_EQ(b.model.selectedText(), text);
    b.model.extend(BoxMove::PageUp);
    b.model.extend(BoxMove::LineStart);
    EXPECT_EQ(b.model.cursor(), 18u);
    b.model.extend(BoxMove::TextStart);
    EXPECT_FALSE(b.model.hasSelection());
    EXPECT_EQ(b.model.top(), 0);
}

TEST(MarkupBoxModel, ScrollsWithinTheTextAndANewTextStartsAfresh) {
    Box b(kTags);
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
    b.model.setView(100, 50, 10);
    EXPECT_EQ(b.model.top(), b.model.lastTop()) << "a taller box shows no space below the end";
    b.model.setText(u"new");
    EXPECT_EQ(b.model.top(), 0);
    EXPECT_FALSE(b.model.hasSelection());
}

TEST(MarkupBoxModel, ADoubleClickSelectsAWord) {
    Box b(u"one two\r\nthree");
    b.model.selectWordAt(45, 5);
    EXPECT_EQ(b.model.selectedText(), u"two");
    b.model.selectWordAt(0, 15);
    EXPECT_EQ(b.model.selectedText(), u"three");
}

}  // namespace
}  // namespace quarnel::core
