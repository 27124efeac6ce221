#include <QApplication>
#include <cstdio>

#include "app/program.h"

int main(int argc, char** argv) {
    // Settings are checked before anything is shown: a mistake in them stops the program.
    auto settings = quarnel::standin::StandinSettings::FromEnvironment();
    if (!settings) {
        std::fprintf(stderr, "quarnel-fader: %s\n", settings.error().c_str());
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel Fader"));
    quarnel::app::Program program(std::move(*settings));
    program.start();
    return QApplication::exec();
}
