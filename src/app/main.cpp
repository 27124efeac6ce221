#include <QApplication>
#include <QTimer>

#include "app/lifecycle.h"
#include "app/qt_event_pump.h"
#include "automation/client_automation.h"
#include "standin/standin_client.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel Fader"));

    quarnel::automation::SteadyClock clock;
    quarnel::app::QtEventPump pump;

    // Where the real client is absent, the stand-in takes its place; it handles its
    // queued messages and delays from the program's event loop.
    quarnel::standin::StandinClient client(quarnel::standin::StandinSettings::FromEnvironment(),
                                           clock);
    QTimer clientTicks;
    QObject::connect(&clientTicks, &QTimer::timeout, [&client] { client.processPending(); });
    clientTicks.start(5);

    quarnel::automation::ClientAutomation automation(client, pump, clock);
    quarnel::app::Lifecycle lifecycle(automation, pump, clock);
    QObject::connect(&lifecycle, &quarnel::app::Lifecycle::finished, &app,
                     [](int code) { QCoreApplication::exit(code); });
    QTimer::singleShot(0, &lifecycle, [&lifecycle] { lifecycle.start(); });
    return QApplication::exec();
}
