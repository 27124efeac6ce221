#include "standin/chat_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/color.h"
#include "support/recording_surface.h"

namespace quarnel::standin {
namespace {

// The drawn texts and their tops, in order.
std::vector<std::pair<std::u16string, int>> Rows(const testing::RecordingSurface& s) {
    std::vector<std::pair<std::u16string, int>> rows;
    for (const auto& d : s.drawn) {
        if (!rows.empty() && rows.back().second == d.y && d.text.size() == 1) {
            rows.back().first += d.text;
        } else {
            rows.emplace_back(d.text, d.y);
        }
    }
    return rows;
}

TEST(ChatLines, TheSpeakerInGreyBoldThenTheMarkupInItsColours) {
    testing::RecordingSurface s;
    DrawChatLines(s, {{u"You", u"<Font Color=#FF0000>H<Font Color=#0000FF>i"}},
                  {{200, 50}, 16, 6, true});
    ASSERT_EQ(s.drawn.size(), 3u);
    EXPECT_EQ(s.clears, 1);
    // The last row ends 2 pixels above the bottom; "You: " is 5 characters of 6 pixels.
    EXPECT_EQ(s.drawn[0].text, u"You: ");
    EXPECT_EQ(s.drawn[0].x, 4);
    EXPECT_EQ(s.drawn[0].y, 32);
    EXPECT_TRUE(s.drawn[0].bold);
    EXPECT_EQ(s.drawn[0].color, 0x808080);
    EXPECT_EQ(s.drawn[1].x, 4 + 30 + 2);
    EXPECT_EQ(s.drawn[1].y, 32);
    EXPECT_EQ(s.drawn[1].color, engine::MakeColor(255, 0, 0));
    EXPECT_FALSE(s.drawn[1].bold);
    EXPECT_EQ(s.drawn[2].color, engine::MakeColor(0, 0, 255));
}

TEST(ChatLines, ARoomShowsTheNewestAtTheBottomATextBoxRunsFromTheTop) {
    // Width 38, 30 inside the margins: "abcde" wraps after d. A row is 10 pixels.
    const std::vector<ChatLine> lines = {{u"", u"old"}, {u"", u"abcde"}, {u"", u"new"}};
    testing::RecordingSurface room;
    DrawChatLines(room, lines, {{38, 32}, 10, 6, true});
    using Row = std::pair<std::u16string, int>;
    // The bottom at 30: "new" on 20, abcde on 0 and 10; "old" is above the top, not drawn.
    EXPECT_EQ(Rows(room), (std::vector<Row>{{u"new", 20}, {u"abcd", 0}, {u"e", 10}}));

    testing::RecordingSurface box;
    DrawChatLines(box, lines, {{38, 32}, 10, 6, false});
    EXPECT_EQ(Rows(box), (std::vector<Row>{{u"old", 2}, {u"abcd", 12}, {u"e", 22}}));
}

TEST(ChatLines, ALineTooLongForItsRowsEndsInANoteOfItsLength) {
    testing::RecordingSurface s;
    const std::u16string longLine(1000, u'x');
    DrawChatLines(s, {{u"", longLine}, {u"", u"next"}}, {{60, 52}, 10, 2, true});
    using Row = std::pair<std::u16string, int>;
    // A row holds 8 characters (52 pixels inside the margins); the note takes a third row.
    EXPECT_EQ(Rows(s), (std::vector<Row>{{u"next", 40},
                                         {u"xxxxxxxx", 10},
                                         {u"xxxxxxxx", 20},
                                         {u"\u2026 (1000 characters)", 30}}));
    EXPECT_EQ(s.drawn.back().color, 0x808080);
}

}  // namespace
}  // namespace quarnel::standin
