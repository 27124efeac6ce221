#include <QApplication>
#include <cstdio>

#include "qt/freed_memory.h"
#include "qt/program.h"

int main(int argc, char** argv) {
    // Settings are checked before anything is shown: a mistake in them stops the program.
    auto read = quarnel::standin::StandinSettings::FromEnvironment();
    if (!read.settings) {
        std::fprintf(stderr, "quarnel-fader: %s\n", read.problem.c_str());
        return 2;
    }
    quarnel::qt::KeepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel Fader"));
    QApplication::setApplicationVersion(QStringLiteral(QUARNEL_VERSION));
    quarnel::qt::Program program(std::move(*read.settings));
    program.start();
    return QApplication::exec();
}
