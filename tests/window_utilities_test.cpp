#include "automation/window_utilities.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/automation_fixture.h"

namespace quarnel::automation {
namespace {

using testing::FakeClock;

class FakeWindow : public OwnWindow {
  public:
    FakeWindow(double left, double width) : left_(left), width_(width) {}
    double left() const override { return left_; }
    double top() const override { return 100; }
    double width() const override { return width_; }
    double height() const override { return 3000; }
    // A slide is horizontal: the top passed in must be the window's own, and only the left is
    // kept.
    void move(double left, double top) override {
        left_ = left;
        EXPECT_EQ(top, 100);
    }
    void makeTopmost() override { ++topmost; }
    void startSystemMove() override { ++moves; }
    int topmost = 0;
    int moves = 0;

  private:
    double left_;
    double width_;
};

class CountingPump : public EventPump {
  public:
    explicit CountingPump(FakeClock& clock) : clock_(clock) {}
    void processEvents() override { ++processed; }
    // Records the rest and advances the clock by it instead of sleeping.
    void idle(std::chrono::milliseconds d) override {
        rests.push_back(d);
        clock_.advance(d);
    }
    int processed = 0;
    std::vector<std::chrono::milliseconds> rests;

  private:
    // Not owned: the clock must outlive the pump.
    FakeClock& clock_;
};

TEST(Slide, MovesInSteps300TwipsUntilOffTheScreen) {
    // The window must be wholly past the edge, not just touching it: from 0 with width 4500, 15
    // steps put the right edge at exactly 0, so a 16th follows, to -4800.
    const struct {
        double left, width;
        bool toLeft;
        int steps;
        double finalLeft;
    } cases[] = {
        {0, 4500, true, 16, -4800},
        {-5000, 4500, true, 1, -5300},   // already off: one step all the same
        {5520, 4320, false, 33, 15420},  // right edge of a 15,360-twip screen
        {16000, 4320, false, 1, 16300},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        CountingPump pump(clock);
        FakeWindow window(c.left, c.width);
        const int steps =
            c.toLeft ? SlideOutLeft(window, pump) : SlideOutRight(window, pump, 15360);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(window.left(), c.finalLeft);
        EXPECT_EQ(pump.processed, c.steps) << "events are processed at every step";
    }
}

TEST(Pause, ReturnsAtOnceForNothingOrLess) {
    for (const double seconds : {0.0, -1.0}) {
        FakeClock clock;
        CountingPump pump(clock);
        Pause(seconds, pump, clock);
        EXPECT_EQ(pump.processed, 0);
        EXPECT_TRUE(pump.rests.empty());
    }
}

TEST(Pause, WaitsAtLeastItsTimeWhileEventsRun) {
    FakeClock clock;
    CountingPump pump(clock);
    const auto start = clock.now();
    Pause(0.6, pump, clock);
    EXPECT_GE(clock.now() - start, std::chrono::milliseconds(600));
    // The last rest may begin just short of 600 ms and add up to 10, hence at most 610.
    EXPECT_LT(clock.now() - start, std::chrono::milliseconds(611));
    EXPECT_GE(pump.processed, 60) << "events keep flowing";
    for (const auto rest : pump.rests) {
        EXPECT_LE(rest, std::chrono::milliseconds(10)) << "short rests keep the windows live";
    }
}

TEST(Centre, KeepsTheHalfTwip) {
    const Placement chat = Centre(15360, 11520, 4320, 3225);
    EXPECT_EQ(chat.left, 5520);
    // (11520 - 3225) / 2; integer division would lose the half.
    EXPECT_EQ(chat.top, 4147.5);
    const Placement im = Centre(15360, 11520, 4320, 3240);
    EXPECT_EQ(im.left, 5520);
    EXPECT_EQ(im.top, 4140);
}

}  // namespace
}  // namespace quarnel::automation
