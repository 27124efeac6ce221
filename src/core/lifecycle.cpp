#include "core/lifecycle.h"

#include "core/form_layouts.h"

namespace quarnel::core {

using automation::KeepOnTop;
using automation::Pause;

Lifecycle::Lifecycle(automation::ClientAutomation& client, automation::EventPump& pump,
                     const automation::Clock& clock, ViewFactory makeView,
                     std::function<ScreenTwips()> screen)
    : client_(client),
      pump_(pump),
      clock_(clock),
      makeView_(std::move(makeView)),
      screen_(std::move(screen)) {}

Lifecycle::~Lifecycle() {
    if (form1_) {
        form1_->unload();
    }
    if (form2_) {
        form2_->unload();
    }
}

std::shared_ptr<FaderForm> Lifecycle::load(const FormLayout& layout) {
    FormActions& actions = *this;
    auto form = std::make_shared<FaderForm>(layout, actions, pump_);
    form->attach(makeView_(form));
    return form;
}

void Lifecycle::start() {
    if (form2_ || ended()) {
        return;
    }
    form2_ = load(Form2Layout());
    // A copy: a close request during the opening lines resets form2_.
    const std::shared_ptr<FaderForm> form = form2_;
    loadSequence(form, kChatFaderOpening);
}

void Lifecycle::loadSequence(const std::shared_ptr<FaderForm>& form, const Announcement& lines) {
    FaderView* view = form->view();
    if (view == nullptr) {
        return;
    }
    const ScreenTwips screen = screen_();
    automation::OwnWindow& own = view->ownWindow();
    const automation::Placement centred =
        automation::Centre(screen.width, screen.height, own.width(), own.height());
    own.move(centred.left, centred.top);
    KeepOnTop(own);
    announce(lines);
    // The window may have gone while the pauses let events through.
    if (form->unloaded() || ended()) {
        return;
    }
    view->showWindow();
    view->focusFirstControl();
}

void Lifecycle::announce(const Announcement& lines) {
    client_.SendChatLine(lines[0]);
    Pause(kAnnouncementPause, pump_, clock_);
    client_.SendChatLine(lines[1]);
    Pause(kAnnouncementPause, pump_, clock_);
    client_.SendChatLine(lines[2]);
}

std::u16string Lifecycle::asTheClientGetsIt(std::u16string_view text) {
    return client_.asTheClientGetsIt(text);
}

void Lifecycle::sendChat(std::u16string_view text) {
    client_.SendChatLine(text);
}

void Lifecycle::sendIm(FaderForm& form, std::u16string_view screenName, std::u16string_view text) {
    const std::weak_ptr<FaderForm> sender = form.weak_from_this();
    // Copies: the texts belong to the form, which may change them while the send waits.
    const std::u16string name(screenName);
    const std::u16string message(text);
    // The send stops as soon as its window begins to close.
    const automation::HostWindow notice = client_.SendInstantMessage(name, message, [this, sender] {
        const std::shared_ptr<FaderForm> f = sender.lock();
        return !f || f->unloaded() || (f == form1_ && closingForm1_) || closingForm2_ || ended();
    });
    // Back in the fader window, the keyboard is taken back from the client; not before the
    // client has closed its notice, or it would take it again.
    client_.awaitNoticeClosed(notice);
}

void Lifecycle::openImFader() {
    // Once the chat fader has begun to close, the program is on its way out.
    if (form1_ || closingForm2_ || ended() || !form2_) {
        return;
    }
    if (FaderView* view = form2_->view()) {
        view->hideWindow();
    }
    closingForm1_ = false;
    form1_ = load(Form1Layout());
    const std::shared_ptr<FaderForm> form = form1_;
    loadSequence(form, kImFaderOpening);
}

void Lifecycle::close(FaderForm& form) {
    if (&form == form1_.get()) {
        closeImFader();
    } else if (&form == form2_.get()) {
        closeChatFader();
    }
}

void Lifecycle::leave(FaderForm& form, const Announcement& lines, Slide slide) {
    if (FaderView* view = form.view()) {
        KeepOnTop(view->ownWindow());
    }
    announce(lines);
    // The pauses let events through: the window may be gone by now.
    if (FaderView* view = form.view()) {
        if (slide == Slide::Left) {
            automation::SlideOutLeft(view->ownWindow(), pump_);
        } else {
            automation::SlideOutRight(view->ownWindow(), pump_, screen_().width);
        }
    }
}

void Lifecycle::closeImFader() {
    // A close already under way ignores further requests.
    if (!form1_ || closingForm1_) {
        return;
    }
    closingForm1_ = true;
    const std::shared_ptr<FaderForm> form = form1_;
    leave(*form, kImFaderClosing, Slide::Right);
    // Unloaded at once: a send still waiting for this window gives up.
    form->unload();
    if (form1_ == form) {
        form1_.reset();
    }
    if (form2_ && !ended() && form2_->view() != nullptr) {
        form2_->view()->showWindow();
    }
}

void Lifecycle::closeChatFader() {
    if (!form2_ || closingForm2_) {
        return;
    }
    closingForm2_ = true;
    const std::shared_ptr<FaderForm> form = form2_;
    leave(*form, kChatFaderClosing, Slide::Left);
    exitCode_ = 0;
    client_.endAllWaits();
    if (form1_) {
        form1_->unload();
        form1_.reset();
    }
    form->unload();
    form2_.reset();
    // Windows of links still open are closed if they come within a moment.
    client_.finishLinks();
    if (finished_) {
        finished_(*exitCode_);
    }
}

}  // namespace quarnel::core
