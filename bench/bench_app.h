#pragma once

#include <QApplication>

namespace quarnel::bench {

/// The one QApplication of the benchmarks, made by main() before any benchmark runs.
inline QApplication& BenchApp() {
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace quarnel::bench
