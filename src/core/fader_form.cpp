#include "core/fader_form.h"

#include <algorithm>
#include <utility>

#include "automation/window_utilities.h"
#include "core/lost_characters.h"
#include "engine/gradient.h"
#include "engine/preview.h"

namespace quarnel::core {

namespace {

std::size_t Index(int i) {
    return static_cast<std::size_t>(std::clamp(i, 0, 2));
}

}  // namespace

FaderForm::FaderForm(const FormLayout& layout, FormActions& actions, automation::EventPump& pump)
    : layout_(layout), actions_(actions), pump_(pump) {
    for (const ControlLayout& c : layout.controls) {
        if (c.role == ControlRole::Message) {
            message_ = c.text;
        } else if (c.role == ControlRole::ScreenName) {
            screenName_ = c.text;
        }
    }
}

FaderForm::~FaderForm() {
    unload();
}

void FaderForm::unload() {
    unloaded_ = true;
    if (FaderView* view = std::exchange(view_, nullptr)) {
        view->destroyWindow();
    }
}

void FaderForm::setSlider(int group, int channel, int value) {
    sliders_[Index(group)][Index(channel)] = std::clamp(value, 0, 255);
    UpdateSwatch(group);
}

int FaderForm::slider(int group, int channel) const {
    return sliders_[Index(group)][Index(channel)];
}

engine::PackedColor FaderForm::swatch(int group) const {
    return swatches_[Index(group)];
}

void FaderForm::UpdateSwatch(int group) {
    const auto& s = sliders_[Index(group)];
    swatches_[Index(group)] =
        engine::MakeColor(static_cast<std::int16_t>(s[0]), static_cast<std::int16_t>(s[1]),
                          static_cast<std::int16_t>(s[2]));
    if (view_ != nullptr) {
        view_->showSwatch(group, swatches_[Index(group)]);
    }
}

void FaderForm::FadeCommand(bool wavy) {
    if (markup_.use_count() > 1) {
        markup_ = std::make_shared<std::u16string>();
    }
    engine::FadeThreeColorsInto(*markup_, swatches_[0], swatches_[1], swatches_[2], message_, wavy);
    const ClientCodePage codePage = [this](std::u16string_view text) {
        return actions_.asTheClientGetsIt(text);
    };
    previewText_ = codePage(message_);
    previewTip_ = LostCharactersTip(LostCharacters(message_, codePage));
    // The preview shows what the room will: the markup as the client gets it.
    previewed_.reset();
    if (previewText_ != message_) {
        previewed_ = std::make_shared<const std::u16string>(codePage(*markup_));
    }
    if (view_ == nullptr) {
        return;
    }
    view_->showMarkup(*markup_);
    drawPreview();
}

void FaderForm::drawPreview() {
    if (view_ == nullptr) {
        return;
    }
    // The walk lets events through. One of them may unload this window (the caller keeps
    // the form alive, and the front end frees the view only later), or fade again: the walk
    // holds on to what it draws, and a fade meanwhile writes into new memory.
    FaderView* view = view_;
    const std::shared_ptr<const std::u16string> shown =
        previewed_ ? previewed_ : std::shared_ptr<const std::u16string>(markup_);
    engine::DrawMarkupPreview(view->previewSurface(), *shown, [this] { pump_.processEvents(); });
    view->previewDrawn();
}

template <typename Send>
void FaderForm::keepKeyboard(Send send) {
    const bool active = view_ != nullptr && view_->isActive();
    send();
    // The client's windows may have taken the keyboard meanwhile: a notice is made active,
    // and its owner, the client's main window, when it closes.
    if (active && !unloaded_ && view_ != nullptr) {
        view_->reactivate();
    }
}

void FaderForm::click(ControlRole role) {
    // Any of these may unload the window and drop it from the lifecycle: stay alive until
    // the handler is done.
    const std::shared_ptr<FaderForm> self = weak_from_this().lock();
    if (unloaded_) {
        return;
    }
    switch (role) {
        case ControlRole::FadePlain:
            FadeCommand(false);
            break;
        case ControlRole::FadeWavy:
            FadeCommand(true);
            break;
        case ControlRole::SendChat:
            keepKeyboard([this] { actions_.sendChat(*markup_); });
            break;
        case ControlRole::SendIm:
            keepKeyboard([this] { actions_.sendIm(*this, screenName_, *markup_); });
            break;
        case ControlRole::OpenImFader:
            actions_.openImFader();
            break;
        case ControlRole::Close:
            actions_.close(*this);
            break;
        case ControlRole::Minimize:
            if (view_ != nullptr) {
                view_->minimiseWindow();
            }
            break;
        default:
            break;
    }
}

void FaderForm::requestClose() {
    click(ControlRole::Close);
}

void FaderForm::pressEnter(ControlRole box) {
    if (box == ControlRole::Message) {
        click(ControlRole::FadePlain);
    }
}

void FaderForm::pressBackground(MouseButton button) {
    if (view_ == nullptr) {
        return;
    }
    // The window system's move loop ends on a left release only; for any other button the
    // window follows the mouse until that button is let go.
    if (button == MouseButton::Left) {
        automation::StartWindowDrag(view_->ownWindow());
    } else {
        view_->followMouseUntilRelease(button);
    }
}

}  // namespace quarnel::core
