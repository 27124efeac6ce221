/*
 * Takes two windows through one flow: start shows form2_, form1_ opens in its place and gives way
 * to it again, and closing form2_ emits finished. Opening and closing send three chat lines with
 * pauses that let events run, so another handler can be entered midway; form1_, the closing flags
 * and ended_ stop repeats. start has to come first, since it creates the window and wrapper the
 * other steps use.
 */
#include "app/lifecycle.h"

#include "automation/window_utilities.h"
#include "ui/form_layouts.h"
#include "ui/qt_text.h"

namespace quarnel::app {

namespace {

constexpr const char* kUnloaded = "quarnelUnloaded";

}  // namespace

using automation::KeepOnTop;
using automation::Pause;

Lifecycle::Lifecycle(automation::ClientAutomation& client, automation::EventPump& pump,
                     const automation::Clock& clock, std::function<ScreenTwips()> screen)
    : client_(client), pump_(pump), clock_(clock), screen_(std::move(screen)) {}

// A QPointer is null once its window is destroyed, and deleting null does nothing, so only windows
// that still exist are deleted.
Lifecycle::~Lifecycle() {
    delete form1_.data();
    delete form2_.data();
}

void Lifecycle::start() {
    form2_ = new ui::FaderWindow(ui::Form2Layout());
    form2Window_ = std::make_unique<QtOwnWindow>(form2_);
    wire(form2_);
    connect(form2_, &ui::FaderWindow::sendChatRequested, this,
            [this](const QString& text) { client_.SendChatLine(ui::View(text)); });
    connect(form2_, &ui::FaderWindow::imFaderRequested, this, &Lifecycle::openImFader);
    connect(form2_, &ui::FaderWindow::closeRequested, this, &Lifecycle::closeChatFader);
    loadSequence(form2_, kChatFaderOpening);
}

void Lifecycle::wire(ui::FaderWindow* window) {
    connect(window, &ui::FaderWindow::minimizeRequested, window, &QWidget::showMinimized);
    connect(window, &ui::FaderWindow::backgroundPressed, this, [this, window] { drag(window); });
}

void Lifecycle::loadSequence(ui::FaderWindow* window, const Announcement& lines) {
    QtOwnWindow& own = window == form2_ ? *form2Window_ : *form1Window_;
    const ScreenTwips screen = screen_();
    lastPlacement_ = automation::Centre(screen.width, screen.height, own.width(), own.height());
    own.move(lastPlacement_.left, lastPlacement_.top);
    KeepOnTop(own);
    announce(lines);
    // The window may have gone while the pauses let events through.
    QPointer<ui::FaderWindow> guard(window);
    if (!guard || ended_) {
        return;
    }
    window->show();
    window->activateWindow();
    if (QWidget* first = window->firstInTabOrder()) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

// Three lines take two pauses, 0.6 + 0.6 = 1.2 seconds; none follows the last, so the caller goes
// on at once.
void Lifecycle::announce(const Announcement& lines) {
    client_.SendChatLine(lines[0]);
    Pause(kAnnouncementPause, pump_, clock_);
    client_.SendChatLine(lines[1]);
    Pause(kAnnouncementPause, pump_, clock_);
    client_.SendChatLine(lines[2]);
}

void Lifecycle::openImFader() {
    // form1_ is set before the load sequence pauses, so a second request arriving meanwhile stops
    // here.
    if (form1_ || ended_) {
        return;
    }
    form2_->hide();
    auto* window = new ui::FaderWindow(ui::Form1Layout());
    form1_ = window;
    form1Window_ = std::make_unique<QtOwnWindow>(window);
    closingForm1_ = false;
    wire(window);
    // A send can outlast the window, so its cancel check holds a QPointer, which turns null when
    // the window is destroyed.
    const QPointer<ui::FaderWindow> self(window);
    connect(window, &ui::FaderWindow::sendImRequested, this,
            [this, self](const QString& screenName, const QString& text) {
                client_.SendInstantMessage(ui::View(screenName), ui::View(text),
                                           [this, self] { return cancelled(self); });
            });
    connect(window, &ui::FaderWindow::closeRequested, this, &Lifecycle::closeImFader);
    loadSequence(window, kImFaderOpening);
}

void Lifecycle::closeImFader() {
    // A close already under way ignores further clicks on its mark.
    if (!form1_ || closingForm1_) {
        return;
    }
    closingForm1_ = true;
    const QPointer<ui::FaderWindow> window(form1_);
    KeepOnTop(*form1Window_);
    announce(kImFaderClosing);
    if (window) {
        automation::SlideOutRight(*form1Window_, pump_, screen_().width);
    }
    if (window) {
        // Marked at once: a send still waiting for this window gives up.
        window->setProperty(kUnloaded, true);
        window->hide();
        // Deleted later from the event loop, as this slot runs inside a signal the window itself
        // emitted.
        window->deleteLater();
    }
    // Cleared without waiting for the deletion, so openImFader can make a new window straight
    // away.
    form1_ = nullptr;
    if (form2_ && !ended_) {
        form2_->show();
    }
}

void Lifecycle::closeChatFader() {
    if (!form2_ || closingForm2_) {
        return;
    }
    closingForm2_ = true;
    KeepOnTop(*form2Window_);
    announce(kChatFaderClosing);
    automation::SlideOutLeft(*form2Window_, pump_);
    // Set before the windows go: sends in progress then count as cancelled, and a closeImFader
    // still under way does not show form2_ again.
    ended_ = true;
    if (form1_) {
        form1_->hide();
        form1_->deleteLater();
    }
    form2_->hide();
    form2_->deleteLater();
    emit finished(0);
}

void Lifecycle::drag(ui::FaderWindow* window) {
    QtOwnWindow* own = window == form2_ ? form2Window_.get() : form1Window_.get();
    if (own != nullptr) {
        automation::StartWindowDrag(*own);
    }
}

bool Lifecycle::cancelled(const QPointer<ui::FaderWindow>& window) const {
    // The property covers the time between deleteLater and the deletion itself, when the QPointer
    // is not yet null.
    return !window || ended_ || window->property(kUnloaded).toBool();
}

}  // namespace quarnel::app
