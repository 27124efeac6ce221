#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "automation/client_automation.h"
#include "automation/window_utilities.h"
#include "core/announcements.h"
#include "core/fader_form.h"

namespace quarnel::core {

/// The primary screen's width and height in twips.
struct ScreenTwips {
    double width;
    double height;
};

/// Builds the window that shows a form; the front end owns it until FaderView::destroyWindow.
using ViewFactory = std::function<FaderView*(const std::shared_ptr<FaderForm>& form)>;

/// How the two windows come and go: start-up, announcements, switching and closing.
class Lifecycle final : private FormActions {
  public:
    /// Seconds between two announcement lines.
    static constexpr double kAnnouncementPause = 0.6;

    Lifecycle(automation::ClientAutomation& client, automation::EventPump& pump,
              const automation::Clock& clock, ViewFactory makeView,
              std::function<ScreenTwips()> screen);
    ~Lifecycle() override;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    /// Loads the chat fader, runs its load sequence and shows it.
    void start();
    /// Called once when the chat fader has closed, with the program's exit code.
    void onFinished(std::function<void(int)> finished) { finished_ = std::move(finished); }

    /// The chat fader (null before start and after it closed).
    FaderForm* chatFader() const { return form2_.get(); }
    /// The IM fader while it is open.
    FaderForm* imFader() const { return form1_.get(); }
    /// Whether the program has ended.
    bool ended() const { return exitCode_.has_value(); }
    /// The exit code, once the program has ended.
    std::optional<int> exitCode() const { return exitCode_; }

  private:
    // FormActions
    void sendChat(std::u16string_view text) override;
    void sendIm(FaderForm& form, std::u16string_view screenName, std::u16string_view text) override;
    void openImFader() override;
    void close(FaderForm& form) override;
    std::u16string asTheClientGetsIt(std::u16string_view text) override;

    std::shared_ptr<FaderForm> load(const FormLayout& layout);
    void loadSequence(const std::shared_ptr<FaderForm>& form, const Announcement& lines);
    void announce(const Announcement& lines);
    enum class Slide { Left, Right };
    // The first half of a close: stay on top, the closing lines, slide off the screen.
    void leave(FaderForm& form, const Announcement& lines, Slide slide);
    void closeImFader();
    void closeChatFader();

    automation::ClientAutomation& client_;
    automation::EventPump& pump_;
    const automation::Clock& clock_;
    ViewFactory makeView_;
    std::function<ScreenTwips()> screen_;
    std::function<void(int)> finished_;
    std::shared_ptr<FaderForm> form2_;
    std::shared_ptr<FaderForm> form1_;
    bool closingForm1_ = false;
    bool closingForm2_ = false;
    std::optional<int> exitCode_;
};

}  // namespace quarnel::core
