#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "automation/event_pump.h"
#include "core/control_layout.h"
#include "core/fader_view.h"
#include "engine/color.h"

namespace quarnel::core {

class FaderForm;

/// What a fader window asks of the program around it.
class FormActions {
  public:
    virtual ~FormActions() = default;

    /// "Send 2 Chat": a line for the chat room.
    virtual void sendChat(std::u16string_view text) = 0;
    /// "Send 2 IM": an Instant Message from this window.
    virtual void sendIm(FaderForm& form, std::u16string_view screenName,
                        std::u16string_view text) = 0;
    /// "IM Fader".
    virtual void openImFader() = 0;
    /// The close mark, or the window system's own close request.
    virtual void close(FaderForm& form) = 0;
    /// What of `text` the client gets: the conversion to its code page that a send makes.
    virtual std::u16string asTheClientGetsIt(std::u16string_view text) = 0;
};

/// One fader window's state and behaviour, whatever toolkit shows it: the nine sliders and
/// three swatches, the message, the screen name, the markup and what each control does.
class FaderForm : public std::enable_shared_from_this<FaderForm> {
  public:
    FaderForm(const FormLayout& layout, FormActions& actions, automation::EventPump& pump);
    ~FaderForm();
    FaderForm(const FaderForm&) = delete;
    FaderForm& operator=(const FaderForm&) = delete;

    /// The table the window is built from.
    const FormLayout& layout() const { return layout_; }
    /// Connects the window that shows this form; the form tells it what changes.
    void attach(FaderView* view) { view_ = view; }
    /// The window, or null once unloaded.
    FaderView* view() const { return view_; }
    /// Destroys the window; a send still waiting for this window gives up.
    void unload();
    /// Whether the window has been unloaded.
    bool unloaded() const { return unloaded_; }

    /// A slider's value changed (0..255): its group's swatch follows.
    void setSlider(int group, int channel, int value);
    /// The message box's text changed.
    void setMessage(std::u16string_view text) { message_ = text; }
    /// The screen-name box's text changed.
    void setScreenName(std::u16string_view text) { screenName_ = text; }
    /// A button or a clickable label was clicked.
    void click(ControlRole role);
    /// A mouse button was pressed on the window's background.
    void pressBackground(MouseButton button);
    /// Enter was pressed in a line edit: in the message box it fades the message plainly
    /// (it never sends); elsewhere it does nothing.
    void pressEnter(ControlRole box);
    /// The window system asks the window to close (Alt+F4, the task bar).
    void requestClose();
    /// Draws the preview of the last fade again: the strip was made anew (another scale).
    void drawPreview();

    /// A slider's value.
    int slider(int group, int channel) const;
    /// A swatch's colour.
    engine::PackedColor swatch(int group) const;
    /// The message box's text.
    const std::u16string& message() const { return message_; }
    /// The screen-name box's text (empty in a window without one).
    const std::u16string& screenName() const { return screenName_; }
    /// The markup box's text.
    const std::u16string& markup() const { return *markup_; }
    /// The message of the last fade as the room gets it: what the preview shows.
    const std::u16string& previewText() const { return previewText_; }
    /// The preview's tip: which characters of that message the room will not get as typed
    /// ("" when it gets them all).
    const std::u16string& previewTip() const { return previewTip_; }

  private:
    // Recomputes a group's swatch from its three sliders.
    void UpdateSwatch(int group);
    // Fades the message in the swatches' colours into the markup box and previews it.
    void FadeCommand(bool wavy);
    // Runs a send; a window that was active before it is active again after it.
    template <typename Send>
    void keepKeyboard(Send send);

    const FormLayout& layout_;
    FormActions& actions_;
    automation::EventPump& pump_;
    FaderView* view_ = nullptr;
    bool unloaded_ = false;
    std::array<std::array<int, 3>, 3> sliders_{};
    std::array<engine::PackedColor, 3> swatches_{};
    std::u16string message_;
    std::u16string screenName_;
    std::u16string previewText_;
    std::u16string previewTip_;
    // Shared with a preview walk still reading it; faded into again in place otherwise, so
    // that each click reuses the memory of the last.
    std::shared_ptr<std::u16string> markup_ = std::make_shared<std::u16string>();
    // The markup of the last fade as the client gets it, which the preview shows; null when
    // the client gets the markup as it is.
    std::shared_ptr<const std::u16string> previewed_;
};

}  // namespace quarnel::core
