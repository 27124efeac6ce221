#include "automation/win32_tick_count.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quarnel::automation {
namespace {

TEST(ExtendTickCount, CountsTheWrapsOfTheThirtyTwoBitCount) {
    struct Case {
        std::uint64_t last;
        std::uint32_t now;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 5000, 5000},
        {5000, 5000, 5000},
        {0xFFFF'FFF0, 0xFFFF'FFFF, 0xFFFF'FFFF},
        {0xFFFF'FFF0, 0x10, 0x1'0000'0010},           // wrapped
        {0x1'0000'0010, 0x20, 0x1'0000'0020},         // after a wrap, no new one
        {0x7'FFFF'FFFF, 0, 0x8'0000'0000},            // a reading of 0 after the top
        {0x2'8000'0000, 0x7FFF'FFFF, 0x3'7FFF'FFFF},  // half a cycle on: a wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtendTickCount(c.last, c.now), c.expected)
            << std::hex << "last " << c.last << ", now " << c.now;
    }
}

}  // namespace
}  // namespace quarnel::automation
