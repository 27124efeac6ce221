#include "core/tips.h"

#include <gtest/gtest.h>

namespace quarnel::core {
namespace {

TEST(Tips, NameTheSliderAndTheSwatchColour) {
    EXPECT_EQ(SliderTip(2, 2, 128), u"End colour, blue: 128");
    EXPECT_EQ(SliderTip(0, 0, 0), u"Start colour, red: 0");
    EXPECT_EQ(SliderTip(1, 1, 255), u"Middle colour, green: 255");
    // Red first, as the markup writes it, although the packed colour holds red lowest.
    EXPECT_EQ(SwatchTip(0x0080FF), u"#FF8000");
    EXPECT_EQ(SwatchTip(0), u"#000000");
}

}  // namespace
}  // namespace quarnel::core
