// The walkthrough of the whole program, for machines without a display.
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "walkthrough/walkthrough.h"

int main(int argc, char** argv) {
    auto settings = quarnel::standin::StandinSettings::FromEnvironment();
    if (!settings) {
        std::cerr << "quarnel-walkthrough: " << settings.error() << '\n';
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QString screens = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    int code = 1;
    QTimer::singleShot(0, [&] {
        code = quarnel::walkthrough::RunWalkthrough(screens, std::move(*settings), std::cout);
        QCoreApplication::exit(code);
    });
    QApplication::exec();
    return code;
}
