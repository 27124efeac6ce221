#include <QApplication>

#include "app/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel Fader"));
    quarnel::app::Program program;
    program.start();
    return QApplication::exec();
}
