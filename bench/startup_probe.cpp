// Start-up time as a person sees it: from the program's start to the first paint of the
// chat fader, less the two pauses of its opening announcement; or, with --label, to the first
// paint of a minimal Qt program showing one label, the floor. The start is given in
// QUARNEL_T0, seconds since the epoch as bash's EPOCHREALTIME has them just before exec.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/lifecycle.h"
#include "qt/program.h"

namespace {

class FirstPaint : public QObject {
  public:
    FirstPaint(const char* className, double lessSeconds)
        : className_(className), lessSeconds_(lessSeconds) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A paint of a window that is not on screen (made ready offscreen) does not count.
        if (!done_ && event->type() == QEvent::Paint && watched->inherits(className_) &&
            static_cast<QWidget*>(watched)->isVisible()) {
            done_ = true;
            const double now =
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            const double start = std::atof(qgetenv("QUARNEL_T0").constData());
            std::printf("%.1f\n", (now - start - lessSeconds_) * 1000.0);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

  private:
    const char* className_;
    double lessSeconds_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        FirstPaint probe("QLabel", 0.0);
        app.installEventFilter(&probe);
        QLabel label(QStringLiteral("Quarnel Fader"));
        label.show();
        return QApplication::exec();
    }
    FirstPaint probe("quarnel::qt::FaderWindow", 2 * quarnel::core::Lifecycle::kAnnouncementPause);
    app.installEventFilter(&probe);
    quarnel::qt::Program program(quarnel::standin::StandinSettings{});
    program.start();
    return QApplication::exec();
}
