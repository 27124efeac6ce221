/*
 * Runs one fade from input to preview: the swatch colours and the message become markup, and the
 * preview draws the text read back from the markup box, not the string that went in.
 */
#include "ui/fade_command.h"

#include "fade/gradient.h"
#include "ui/fader_window.h"
#include "ui/qt_text.h"

namespace quarnel::ui {

void FadeCommand(FaderWindow& window, bool wavy) {
    const fade::PackedColor start = window.swatch(0)->packedColor();
    const fade::PackedColor middle = window.swatch(1)->packedColor();
    const fade::PackedColor end = window.swatch(2)->packedColor();
    const QString message = window.messageBox()->text();

    const std::u16string markup = fade::FadeThreeColors(start, middle, end, View(message), wavy);

    window.markupBox()->setText(ToQString(markup));
    const QString readBack = window.markupBox()->text();
    // The callback holds the window by reference, so the window must outlive each call of it.
    window.preview()->drawMarkup(readBack, [&window] { window.processEvents(); });
}

}  // namespace quarnel::ui
