// A click on "Fade It" with the longest message, through the real widgets.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "bench_app.h"
#include "ui/fader_window.h"
#include "ui/form_layouts.h"

namespace {

void BM_FadeItClick(benchmark::State& state) {
    quarnel::bench::BenchApp();
    quarnel::ui::FaderWindow window(quarnel::ui::Form2Layout());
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
    for (auto _ : state) {
        QTest::mouseClick(button, Qt::LeftButton);
        // Painted at once, as the user would see it.
        window.repaint();
        benchmark::DoNotOptimize(window.markupBox()->lineCount());
    }
    state.counters["markup_chars"] = static_cast<double>(window.markupBox()->text().size());
}
BENCHMARK(BM_FadeItClick)->Arg(16)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
