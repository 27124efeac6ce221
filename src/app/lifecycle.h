#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/announcements.h"
#include "app/qt_own_window.h"
#include "automation/client_automation.h"
#include "automation/window_utilities.h"
#include "ui/fader_window.h"

namespace quarnel::app {

/// How the two windows come and go: start-up, announcements, switching, closing,
/// minimising and dragging.
class Lifecycle : public QObject {
    Q_OBJECT

  public:
    /// Seconds between two announcement lines.
    static constexpr double kAnnouncementPause = 0.6;

    Lifecycle(automation::ClientAutomation& client, automation::EventPump& pump,
              const automation::Clock& clock, std::function<ScreenTwips()> screen = PrimaryScreen);
    ~Lifecycle() override;

    /// Loads the chat fader, runs its load sequence and shows it.
    void start();

    /// The chat fader window (null before start and after it closed).
    ui::FaderWindow* chatFader() const { return form2_; }
    /// The IM fader window while it is open.
    ui::FaderWindow* imFader() const { return form1_; }
    /// Whether the program has ended.
    bool ended() const { return ended_; }
    /// Where a window was last placed by the centring, in twips.
    automation::Placement lastPlacement() const { return lastPlacement_; }

  signals:
    /// The chat fader closed: the program ends with this exit code.
    void finished(int exitCode);

  private:
    void wire(ui::FaderWindow* window);
    void loadSequence(ui::FaderWindow* window, const Announcement& lines);
    void announce(const Announcement& lines);
    void openImFader();
    void closeImFader();
    void closeChatFader();
    void drag(ui::FaderWindow* window);
    bool cancelled(const QPointer<ui::FaderWindow>& window) const;

    automation::ClientAutomation& client_;
    automation::EventPump& pump_;
    const automation::Clock& clock_;
    std::function<ScreenTwips()> screen_;
    QPointer<ui::FaderWindow> form2_;
    QPointer<ui::FaderWindow> form1_;
    std::unique_ptr<QtOwnWindow> form2Window_;
    std::unique_ptr<QtOwnWindow> form1Window_;
    bool closingForm1_ = false;
    bool closingForm2_ = false;
    bool ended_ = false;
    automation::Placement lastPlacement_{0, 0};
};

}  // namespace quarnel::app
