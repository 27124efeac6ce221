#pragma once

#include <QApplication>

namespace quarnel::bench {

/// The one QApplication of the benchmarks, on Qt's offscreen platform unless told otherwise.
inline QApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "quarnel-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

}  // namespace quarnel::bench
