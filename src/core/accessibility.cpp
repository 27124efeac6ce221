/*
 * Describes a form's controls to a screen reader by switching on each control's role. The name and
 * the kind come from the layout alone, while the value is read from the form at the time of the
 * call, so it has to be asked for again after the form changes. A role with no case of its own
 * falls to a default in each function.
 */
#include "core/accessibility.h"

#include "core/fader_form.h"
#include "core/tips.h"

namespace quarnel::core {

std::u16string AccessibleName(const ControlLayout& control) {
    switch (control.role) {
        case ControlRole::Minimize:
            return u"Minimise";
        case ControlRole::Close:
            return u"Close";
        case ControlRole::Slider:
            return SliderName(control.group, control.channel);
        case ControlRole::Swatch:
            return ColourGroupName(control.group);
        case ControlRole::ScreenName:
            return u"Screen name";
        case ControlRole::Message:
            return u"Message";
        case ControlRole::Markup:
            return u"Markup";
        case ControlRole::Preview:
            return u"Preview";
        // Controls named by their own caption end here, so a new role without a caption needs a
        // case above.
        default:
            return control.text;
    }
}

AccessibleRole AccessibleRoleOf(const ControlLayout& control) {
    switch (control.role) {
        case ControlRole::Minimize:
        case ControlRole::Close:
            return AccessibleRole::PushButton;
        case ControlRole::Slider:
            return AccessibleRole::Slider;
        case ControlRole::Swatch:
            return AccessibleRole::Graphic;
        case ControlRole::ScreenName:
        case ControlRole::Message:
        case ControlRole::Markup:
            return AccessibleRole::TextBox;
        case ControlRole::Heading:
        case ControlRole::Preview:
            return AccessibleRole::StaticText;
        default:
            // The remaining roles are told apart by kind: push buttons are announced as such, and
            // anything else as plain text.
            return control.kind == ControlKind::PushButton ? AccessibleRole::PushButton
                                                           : AccessibleRole::StaticText;
    }
}

// An empty text box gives an empty string, which is still a value; nullopt means that the control
// has none to report.
std::optional<std::u16string> AccessibleValue(const FaderForm& form, const ControlLayout& control) {
    switch (control.role) {
        case ControlRole::Slider:
            // The same group and channel pick the slider's name in AccessibleName, so name and
            // value belong to one slider.
            return DecimalText(form.slider(control.group, control.channel));
        case ControlRole::Swatch:
            return SwatchTip(form.swatch(control.group));
        case ControlRole::ScreenName:
            return form.screenName();
        case ControlRole::Message:
            return form.message();
        case ControlRole::Markup:
            return form.markup();
        case ControlRole::Preview:
            return form.previewText();
        default:
            return std::nullopt;
    }
}

}  // namespace quarnel::core
