#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/markup_box_model.h"
#include "engine/gradient.h"
#include "engine/preview.h"
#include "engine/replace.h"
#include "engine/vector_path.h"

namespace {

using quarnel::engine::FadeThreeColors;

constexpr quarnel::engine::PackedColor kStart = 0x0000FF;
constexpr quarnel::engine::PackedColor kMiddle = 0x00FF00;
constexpr quarnel::engine::PackedColor kEnd = 0xFF0000;

std::u16string Message(std::size_t n) {
    static constexpr char16_t kWords[] = u"the quick brown fox jumps over the lazy dog ";
    std::u16string text;
    text.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(kWords[i % (std::size(kWords) - 1)]);
    }
    return text;
}

void BM_Fade(benchmark::State& state) {
    const std::u16string message = Message(static_cast<std::size_t>(state.range(0)));
    const bool wavy = state.range(1) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::u16string markup = FadeThreeColors(kStart, kMiddle, kEnd, message, wavy);
        bytes = markup.size() * sizeof(char16_t);
        benchmark::DoNotOptimize(markup.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["markup_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Fade)->ArgNames({"chars", "wavy"})->ArgsProduct({{16, 1000, 32767}, {0, 1}});

// The floors, for a markup of the 32,767-character message (plain or wavy): making a fresh
// copy of it, and writing a fresh string of its size, each unit once.
void BM_CopyFloor(benchmark::State& state) {
    const std::u16string markup =
        FadeThreeColors(kStart, kMiddle, kEnd, Message(32767), state.range(0) != 0);
    for (auto _ : state) {
        std::u16string copy(markup);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * markup.size() * sizeof(char16_t)));
}
BENCHMARK(BM_CopyFloor)->ArgName("wavy")->Arg(0)->Arg(1);

// A fresh string of `size` units, each written once: unit by unit, or with the C library's
// memset, the fastest fill there is, though only of bytes.
std::u16string WrittenString(std::size_t size, bool bytes) {
    std::u16string written;
    written.resize_and_overwrite(size, [size, bytes](char16_t* out, std::size_t) {
        if (bytes) {
            std::memset(out, 0x20, size * sizeof(char16_t));
        } else {
            std::fill_n(out, size, u'x');
        }
        return size;
    });
    return written;
}

// Writing a fresh string of the markup's size: unit by unit (memset 0), or with memset.
void BM_WriteFloor(benchmark::State& state) {
    const std::size_t size =
        FadeThreeColors(kStart, kMiddle, kEnd, Message(32767), state.range(0) != 0).size();
    const bool bytes = state.range(1) != 0;
    for (auto _ : state) {
        std::u16string written = WrittenString(size, bytes);
        benchmark::DoNotOptimize(written.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size * 2));
}
BENCHMARK(BM_WriteFloor)->ArgNames({"wavy", "memset"})->ArgsProduct({{0, 1}, {0, 1}});

// The fade and its floors in turn, each timed on its own, so that all run in the same
// process on the same memory: this virtual machine runs one loop at speeds up to 1.7x apart
// from one process to the next. The floors: writing a fresh string of the markup's size unit
// by unit, and with memset. Reports the medians and the fade's ratio to each; `path` picks the
// writers' instructions (0 portable, 1 SSE2, 2 AVX2; the best below where the processor
// lacks them).
void BM_FadeOverFloor(benchmark::State& state) {
    const std::u16string message = Message(32767);
    const bool wavy = state.range(0) != 0;
    const auto path =
        quarnel::engine::ChooseVectorPath(static_cast<quarnel::engine::VectorPath>(state.range(1)));
    const std::size_t size = FadeThreeColors(kStart, kMiddle, kEnd, message, wavy).size();
    std::vector<double> fade;
    std::vector<double> units;
    std::vector<double> bytes;
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    };
    auto written = [size](bool memset) {
        std::u16string w = WrittenString(size, memset);
        benchmark::DoNotOptimize(w.data());
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        auto t = Clock::now();
        {
            std::u16string markup = FadeThreeColors(kStart, kMiddle, kEnd, message, wavy);
            benchmark::DoNotOptimize(markup.data());
            benchmark::ClobberMemory();
        }
        fade.push_back(since(t));
        t = Clock::now();
        written(false);
        units.push_back(since(t));
        t = Clock::now();
        written(true);
        bytes.push_back(since(t));
    }
    quarnel::engine::ChooseVectorPath(quarnel::engine::BestVectorPath());
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double fadeMedian = median(fade);
    state.counters["path"] = static_cast<double>(path);
    state.counters["fade_us"] = fadeMedian;
    state.counters["floor_us"] = median(units);
    state.counters["memset_us"] = median(bytes);
    state.counters["ratio"] = fadeMedian / state.counters["floor_us"];
    state.counters["ratio_memset"] = fadeMedian / state.counters["memset_us"];
}
BENCHMARK(BM_FadeOverFloor)->ArgNames({"wavy", "path"})->ArgsProduct({{0, 1}, {1, 2}});

// A surface that measures each character as 7 pixels and draws nothing.
class NullSurface : public quarnel::engine::DrawingSurface {
  public:
    void setFont(const quarnel::engine::Font&) override {}
    void setColor(quarnel::engine::PackedColor color) override { benchmark::DoNotOptimize(color); }
    void clear() override {}
    void drawText(int x, int, std::u16string_view) override { benchmark::DoNotOptimize(x); }
    int textWidth(std::u16string_view) override { return 7; }
};

void BM_PreviewWalk(benchmark::State& state) {
    const std::u16string markup =
        FadeThreeColors(kStart, kMiddle, kEnd, Message(32767), state.range(0) != 0);
    NullSurface surface;
    for (auto _ : state) {
        quarnel::engine::DrawMarkupPreview(surface, markup);
    }
}
BENCHMARK(BM_PreviewWalk)->ArgName("wavy")->Arg(0)->Arg(1);

// The markup box's lines for the markup of the 32,767-character message, 250 pixels wide,
// each character measured once (as 7 pixels) and then taken from the box's table.
void BM_MarkupBoxLayout(benchmark::State& state) {
    const std::u16string markup =
        FadeThreeColors(kStart, kMiddle, kEnd, Message(32767), state.range(0) != 0);
    quarnel::core::MarkupBoxModel box([](std::u16string_view) { return 7.0; });
    box.setView(250, 26, 13);
    for (auto _ : state) {
        box.setText(markup);
        benchmark::DoNotOptimize(box.lineCount());
    }
}
BENCHMARK(BM_MarkupBoxLayout)->ArgName("wavy")->Arg(0)->Arg(1);

// The preview's line-break replacement on a text of nothing but carriage returns: the time
// must grow with the text, not with its square (searching again from the start after each
// replacement would).
void BM_ReplaceCarriageReturns(benchmark::State& state) {
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'\r');
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarnel::engine::ReplaceAll(text, u"\r", u"+chr13+"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceCarriageReturns)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

}  // namespace
