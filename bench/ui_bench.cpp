// A click on "Fade It" with the longest message, through the real widgets.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "bench_app.h"
#include "core/form_layouts.h"
#include "qt/event_pump.h"
#include "qt/fader_window.h"

namespace {

struct NoActions : quarnel::core::FormActions {
    void sendChat(std::u16string_view) override {}
    void sendIm(quarnel::core::FaderForm&, std::u16string_view, std::u16string_view) override {}
    void openImFader() override {}
    void close(quarnel::core::FaderForm&) override {}
    std::u16string asTheClientGetsIt(std::u16string_view text) override {
        return std::u16string(text);
    }
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_FadeItClick(benchmark::State& state) {
    quarnel::bench::BenchApp();
    NoActions actions;
    quarnel::qt::EventPump pump;
    auto form =
        std::make_shared<quarnel::core::FaderForm>(quarnel::core::Form2Layout(), actions, pump);
    quarnel::qt::FaderWindow window(form);
    form->attach(&window);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    window.slider(0, 0)->setValue(255);
    window.slider(1, 1)->setValue(255);
    window.slider(2, 2)->setValue(255);
    QString message;
    for (int i = 0; i < state.range(0); ++i) {
        message += QChar(u'a' + i % 26);
        if (i % 7 == 6) {
            message += QLatin1Char(' ');
        }
    }
    message.truncate(static_cast<qsizetype>(state.range(0)));
    window.messageBox()->setText(message);
    auto* button = static_cast<QPushButton*>(window.control("Command1"));
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        QTest::mouseClick(button, Qt::LeftButton);
        // Painted at once, as the user would see it.
        window.repaint();
        benchmark::DoNotOptimize(window.markupBox()->lineCount());
    }
    // Pages the system had to supply: each costs a trip into the kernel.
    state.counters["page_faults"] = benchmark::Counter(
        static_cast<double>(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
    state.counters["markup_chars"] = static_cast<double>(window.markupBox()->text().size());
    // Let go of the window before it is destroyed here.
    form->attach(nullptr);
}
BENCHMARK(BM_FadeItClick)->Arg(16)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
