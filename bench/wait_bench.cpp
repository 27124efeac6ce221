// What waiting costs: a 0.6-second pause and an Instant Message wait that gives up,
// with the program's real event pump. The counter cpu_percent is processor time over
// wall time while waiting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "automation/client_automation.h"
#include "automation/window_utilities.h"
#include "bench_app.h"
#include "qt/event_pump.h"
#include "standin/standin_client.h"

namespace {

template <typename Wait>
void MeasureWait(benchmark::State& state, Wait wait) {
    quarnel::bench::BenchApp();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        const auto wallStart = std::chrono::steady_clock::now();
        wait();
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
}

void BM_Pause(benchmark::State& state) {
    quarnel::qt::EventPump pump;
    quarnel::automation::SteadyClock clock;
    MeasureWait(state, [&] { quarnel::automation::Pause(0.6, pump, clock); });
}
BENCHMARK(BM_Pause)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_InstantMessageWaitGivingUp(benchmark::State& state) {
    quarnel::qt::EventPump pump;
    quarnel::automation::SteadyClock clock;
    quarnel::standin::StandinSettings settings;
    settings.chatRooms = 0;
    // A client far slower than the waits: the first wait runs to its limit, and so does the
    // link's.
    settings.latency = std::chrono::minutes(10);
    quarnel::standin::StandinClient client(settings, clock);
    quarnel::automation::ClientAutomation automation(
        client, pump, clock,
        {std::chrono::milliseconds(1000), std::chrono::milliseconds(1000),
         std::chrono::milliseconds(1000)});
    MeasureWait(state, [&] { automation.SendInstantMessage(u"Nobody", u"waiting"); });
}
BENCHMARK(BM_InstantMessageWaitGivingUp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace
