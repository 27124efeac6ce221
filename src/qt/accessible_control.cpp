#include "qt/accessible_control.h"

#include <QAccessible>
#include <QScrollBar>

#include "core/accessibility.h"
#include "core/fader_form.h"
#include "qt/click_label.h"
#include "qt/fader_window.h"
#include "qt/markup_box.h"
#include "qt/preview_strip.h"
#include "qt/slider.h"
#include "qt/text.h"

namespace quarnel::qt {

namespace {

FaderWindow* WindowOf(const QObject* control) {
    return control != nullptr ? qobject_cast<FaderWindow*>(control->parent()) : nullptr;
}

const core::ControlLayout* LayoutOf(const QObject* control) {
    const FaderWindow* window = WindowOf(control);
    return window != nullptr ? window->layoutOf(control) : nullptr;
}

QAccessibleInterface* Make(const QString&, QObject* object) {
    const bool ours = qobject_cast<ClickLabel*>(object) != nullptr ||
                      dynamic_cast<Slider*>(object) != nullptr ||
                      qobject_cast<MarkupBox*>(object) != nullptr ||
                      qobject_cast<PreviewStrip*>(object) != nullptr;
    return ours && WindowOf(object) != nullptr ? new AccessibleControl(static_cast<QWidget*>(object))
                                               : nullptr;
}

QAccessible::Role QtRole(core::AccessibleRole role) {
    switch (role) {
        case core::AccessibleRole::PushButton:
            return QAccessible::Button;
        case core::AccessibleRole::Slider:
            return QAccessible::Slider;
        case core::AccessibleRole::Graphic:
            return QAccessible::Graphic;
        case core::AccessibleRole::TextBox:
            return QAccessible::EditableText;
        case core::AccessibleRole::StaticText:
            break;
    }
    return QAccessible::StaticText;
}

}  // namespace

void AccessibleControl::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Make);
        return true;
    }();
    (void)installed;
}

AccessibleControl::AccessibleControl(QWidget* control) : QAccessibleWidget(control) {}

bool AccessibleControl::isSlider() const {
    const core::ControlLayout* c = LayoutOf(object());
    return c != nullptr && c->kind == core::ControlKind::Slider;
}

QAccessible::Role AccessibleControl::role() const {
    const core::ControlLayout* c = LayoutOf(object());
    return c != nullptr ? QtRole(core::AccessibleRoleOf(*c)) : QAccessibleWidget::role();
}

QString AccessibleControl::text(QAccessible::Text t) const {
    const core::ControlLayout* c = LayoutOf(object());
    if (c == nullptr) {
        return QAccessibleWidget::text(t);
    }
    if (t == QAccessible::Name) {
        return ToQString(core::AccessibleName(*c));
    }
    if (t == QAccessible::Value) {
        const std::shared_ptr<core::FaderForm> form = WindowOf(object())->form();
        if (form) {
            if (const std::optional<std::u16string> value = core::AccessibleValue(*form, *c)) {
                return ToQString(*value);
            }
        }
        return {};
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleControl::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const core::ControlLayout* c = LayoutOf(object());
    if (c != nullptr && !core::TakesFocus(c->kind)) {
        s.focusable = false;
    }
    if (c != nullptr && c->kind == core::ControlKind::MultiLineEdit) {
        s.readOnly = true;
        s.multiLine = true;
    }
    return s;
}

void* AccessibleControl::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface && isSlider()) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QStringList AccessibleControl::actionNames() const {
    const core::ControlLayout* c = LayoutOf(object());
    if (c != nullptr && core::AnswersClick(*c)) {
        return {pressAction()};
    }
    return QAccessibleWidget::actionNames();
}

void AccessibleControl::doAction(const QString& name) {
    const core::ControlLayout* c = LayoutOf(object());
    if (c != nullptr && core::AnswersClick(*c) && name == pressAction()) {
        // Queued: the click's sequence may take seconds, and the reader waits for this call.
        if (auto* label = qobject_cast<ClickLabel*>(object())) {
            QMetaObject::invokeMethod(label, &ClickLabel::clicked, Qt::QueuedConnection);
        }
        return;
    }
    QAccessibleWidget::doAction(name);
}

QVariant AccessibleControl::currentValue() const {
    const auto* bar = qobject_cast<const QScrollBar*>(object());
    return bar != nullptr ? QVariant(bar->value()) : QVariant();
}

void AccessibleControl::setCurrentValue(const QVariant& value) {
    if (auto* bar = qobject_cast<QScrollBar*>(object())) {
        bar->setValue(value.toInt());
    }
}

void AccessibleValueChanged(QWidget* control) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (const auto* bar = qobject_cast<const QScrollBar*>(control)) {
        QAccessibleValueChangeEvent event(control, bar->value());
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(control, QAccessible::ValueChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace quarnel::qt
