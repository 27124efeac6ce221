#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/headers.h"

namespace quarnel::win32 {

/// A fader window's tips: a hover tip on each slider and swatch and on the preview, whose
/// text is asked for each time it shows (so it is always current), and a tip of its own that
/// follows a dragged thumb (or shows the value a key gave a slider). While that one shows, and while an arrow or the track is held down, no
/// hover tip does: it would name the value before the drag or the one the held arrow has
/// left behind, or the slider the pointer wandered onto.
class Tips {
  public:
    /// The text of a control's hover tip.
    using TextOf = std::function<std::u16string(HWND control)>;

    explicit Tips(TextOf textOf) : textOf_(std::move(textOf)) {}

    /// Makes both tooltip windows, owned by `owner`, with a hover tip on each of `controls`.
    void create(HWND owner, const std::vector<HWND>& controls);
    /// Whether `create` has made them.
    bool created() const { return hover_ != nullptr; }
    /// The tooltip window of the hover tips.
    HWND hover() const { return hover_; }
    /// The tooltip window that follows a dragged thumb.
    HWND drag() const { return drag_; }

    /// Shows `text` beside the pointer, in place of any hover tip.
    void showDrag(std::u16string_view text);
    /// Hides the drag's tip; the hover tips show again.
    void hideDrag();
    /// Shows `text` just above `window` (below it where the screen has no room above), its
    /// left edge at `left` (screen pixels), in place of any hover tip, until `hideBeside`:
    /// the value a key gave a slider, where it covers none of the window's controls.
    void showBeside(HWND window, int left, std::u16string_view text);
    /// Hides that tip.
    void hideBeside();
    /// An arrow or the track is held down (true) or let go (false): meanwhile no hover
    /// tip shows, and once it is let go the tip asks for the value anew.
    void hold(bool held);
    /// A value changed under a tip that shows: it goes, and shows the new one when it
    /// comes back.
    void valueChanged();
    /// Fills in a hover tip's text when it asks; false for any other notification.
    bool answer(NMHDR* header);

  private:
    TTTOOLINFOW dragTool() const;
    // The one tracking tip shows `text` at `at`, screen pixels.
    void track(std::u16string_view text, POINT at);
    // Hides the tracking tip if `shown` (the drag's or a key's), which it clears.
    void untrack(bool& shown);
    bool quietNow() const { return dragging_ || held_ || beside_; }
    // The hover tips go quiet (or speak again) as a drag or a hold begins (or ends).
    void quiet(bool before);

    TextOf textOf_;
    HWND owner_ = nullptr;
    HWND hover_ = nullptr;
    HWND drag_ = nullptr;
    bool dragging_ = false;
    bool held_ = false;
    bool beside_ = false;
    std::wstring text_;  // the text a tip was last given: it must outlive the answer
};

}  // namespace quarnel::win32
