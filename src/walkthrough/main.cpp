// The walkthrough of the whole program, for machines without a display.
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "qt/freed_memory.h"
#include "walkthrough/walkthrough.h"

int main(int argc, char** argv) {
    auto read = quarnel::standin::StandinSettings::FromEnvironment();
    // Exit code 2 keeps unusable settings apart from a failed walkthrough, which gives 1.
    if (!read.settings) {
        std::cerr << "quarnel-walkthrough: " << read.problem << '\n';
        return 2;
    }
    // Qt reads this while QApplication is constructed, so it is set earlier; a platform chosen by
    // the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    quarnel::qt::KeepFreedMemory();
    QApplication app(argc, argv);
    const QString screens = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    int code = 1;
    // Queued, because exit() has no effect before exec() has started the event loop.
    QTimer::singleShot(0, [&] {
        code = quarnel::walkthrough::RunWalkthrough(screens, std::move(*read.settings), std::cout);
        QCoreApplication::exit(code);
    });
    QApplication::exec();
    return code;
}
