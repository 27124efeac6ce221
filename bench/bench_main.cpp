// The benchmarks' main: one QApplication on the stack for the widget benchmarks, so that it
// is gone before the static objects its input devices and windows depend on.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "qt/freed_memory.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // As the program does, so that the widget benchmarks measure what it does.
    quarnel::qt::KeepFreedMemory();
    int appArgc = 1;
    char name[] = "quarnel-bench";
    char* appArgv[] = {name, nullptr};
    QApplication app(appArgc, appArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
