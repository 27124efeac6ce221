#include "qt/program.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "automation/window_utilities.h"
#include "core/form_layouts.h"
#include "core/lifecycle.h"
#include "core/twips.h"
#include "qt/fader_views.h"
#include "qt/own_window.h"

#ifdef Q_OS_WIN
#include "automation/win32_window_operations.h"
#include "qt/event_pump.h"
#else
#include "qt/standin_host.h"
#include "qt/standin_window.h"
#endif

namespace quarnel::qt {

#ifdef Q_OS_WIN

// The real client, driven through the Windows API.
struct Program::Parts {
    explicit Parts(standin::StandinSettings) {}

    qt::FaderViews views;
    automation::SteadyClock clock;
    EventPump pump;
    automation::Win32WindowOperations windows;
    automation::ClientAutomation automation{windows, pump, clock};
    core::Lifecycle lifecycle{automation, pump, clock, views.factory(), qt::PrimaryScreen};

    void start() { lifecycle.start(); }
};

#else

// Where the real client is absent, the stand-in takes its place, with a window of its own
// beside the fader.
struct Program::Parts {
    explicit Parts(standin::StandinSettings settings) : host(std::move(settings)) {}

    qt::FaderViews views;
    StandinHost host;
    std::unique_ptr<StandinWindow> standinWindow;
    core::Lifecycle lifecycle{host.automation(), host.pump(), host.clock(), views.factory(),
                              qt::PrimaryScreen};

    void start() {
        // The stand-in's window is built while the opening announcement pauses, as a
        // client window that is already open would be; the model behind it is there now.
        QTimer::singleShot(0, qApp, [this] { showStandinWindow(); });
        lifecycle.start();
    }

    void showStandinWindow() {
        standinWindow = std::make_unique<StandinWindow>(host.client());
        // Beside the centred fader, on the side with more room, frame and all (a move places
        // the frame; a size is the inside's): narrower and lower where the work area is
        // small, so that the fader never hides the start of the room's lines.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize frame(16, 40);  // room for the window manager's title bar and borders
        constexpr int kGap = 8;
        // Where the chat fader opens, centred on the screen as the lifecycle places it.
        const core::FormLayout& form = core::Form2Layout();
        const core::ScreenTwips whole = qt::PrimaryScreen();
        const automation::Placement centred =
            automation::Centre(whole.width, whole.height, form.width, form.height);
        const QRect fader(core::TwipsToPixels(centred.left), core::TwipsToPixels(centred.top),
                          core::TwipsToPixels(form.width), core::TwipsToPixels(form.height));
        const int rightRoom = screen.right() - fader.right() - kGap;
        const int leftRoom = fader.left() - screen.left() - kGap;
        const bool right = rightRoom >= leftRoom;
        const int room = std::max(right ? rightRoom : leftRoom, 0) - frame.width();
        const QSize least = standinWindow->minimumSizeHint();
        standinWindow->resize(
            std::clamp(room, least.width(), std::max(least.width(), standinWindow->width())),
            std::min(standinWindow->height(), screen.height() - frame.height()));
        const QSize outer = standinWindow->size() + frame;
        // Too little room on either side (a small screen at a large scale): against the
        // screen's left edge, where the fader covers at most the window's right part, never
        // the start of the room's lines.
        const bool fits = room >= least.width();
        const int left = !fits  ? screen.left()
                         : right ? fader.right() + 1 + kGap
                                 : fader.left() - kGap - outer.width();
        const int top = std::min(screen.center().y() - outer.height() / 2,
                                 screen.bottom() + 1 - outer.height());
        standinWindow->move(std::clamp(left, screen.left(), screen.right() + 1 - outer.width()),
                            std::max(screen.top(), top));
        standinWindow->show();
    }
};

#endif

Program::Program(standin::StandinSettings standin)
    : parts_(std::make_unique<Parts>(std::move(standin))) {
    parts_->lifecycle.onFinished([](int code) { QCoreApplication::exit(code); });
}

Program::~Program() = default;

void Program::start() {
    QTimer::singleShot(0, qApp, [this] { parts_->start(); });
}

}  // namespace quarnel::qt
