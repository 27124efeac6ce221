#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "fader/lifecycle.h"
#include "ui/qt_fader_views.h"
#include "ui/qt_own_window.h"

#ifdef Q_OS_WIN
#include "app/qt_event_pump.h"
#include "automation/win32_window_operations.h"
#else
#include "app/standin_host.h"
#include "app/standin_window.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel Fader"));
    quarnel::ui::QtFaderViews views;

#ifdef Q_OS_WIN
    // The real client, driven through the Windows API.
    quarnel::automation::SteadyClock clock;
    quarnel::app::QtEventPump pump;
    quarnel::automation::Win32WindowOperations windows;
    quarnel::automation::ClientAutomation automation(windows, pump, clock);
    quarnel::fader::Lifecycle lifecycle(automation, pump, clock, views.factory(),
                                        quarnel::ui::PrimaryScreen);
#else
    // Where the real client is absent, the stand-in takes its place, with a window
    // of its own beside the fader.
    quarnel::app::StandinHost host(quarnel::standin::StandinSettings::FromEnvironment());
    quarnel::app::StandinWindow standinWindow(host.client());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Right of the centred fader, as far as the screen allows.
    const int left =
        std::min(screen.center().x() + 144 + 24, screen.right() - standinWindow.width());
    standinWindow.move(std::max(screen.left(), left),
                       std::max(screen.top(), screen.center().y() - standinWindow.height() / 2));
    standinWindow.show();
    quarnel::fader::Lifecycle lifecycle(host.automation(), host.pump(), host.clock(),
                                        views.factory(), quarnel::ui::PrimaryScreen);
#endif

    lifecycle.onFinished([](int code) { QCoreApplication::exit(code); });
    QTimer::singleShot(0, &app, [&lifecycle] { lifecycle.start(); });
    return QApplication::exec();
}
