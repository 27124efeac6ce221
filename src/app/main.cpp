#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/lifecycle.h"
#include "app/standin_host.h"
#include "app/standin_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel Fader"));

    // Where the real client is absent, the stand-in takes its place, with a window
    // of its own beside the fader.
    quarnel::app::StandinHost host(quarnel::standin::StandinSettings::FromEnvironment());
    quarnel::app::StandinWindow standinWindow(host.client());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Right of the centred fader, as far as the screen allows.
    const int left = std::min(screen.center().x() + 144 + 24, screen.right() - standinWindow.width());
    standinWindow.move(std::max(screen.left(), left),
                       std::max(screen.top(), screen.center().y() - standinWindow.height() / 2));
    standinWindow.show();

    quarnel::app::Lifecycle lifecycle(host.automation(), host.pump(), host.clock());
    QObject::connect(&lifecycle, &quarnel::app::Lifecycle::finished, &app,
                     [](int code) { QCoreApplication::exit(code); });
    QTimer::singleShot(0, &lifecycle, [&lifecycle] { lifecycle.start(); });
    return QApplication::exec();
}
