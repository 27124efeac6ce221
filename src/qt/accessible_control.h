#pragma once

#include <QAccessibleWidget>

namespace quarnel::qt {

/// A fader window's control as a screen reader sees it, for the controls Qt knows no better
/// than as a label, a scroll bar or a frame: the marks, the swatches, the sliders, the markup
/// box and the preview. Its name, role and value are the core's, asked each time. The line
/// edits and the buttons keep Qt's own objects, with the core's names.
class AccessibleControl : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    /// Makes the objects of the fader windows' controls from now on (once per program).
    static void Install();

    explicit AccessibleControl(QWidget* control);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

    // QAccessibleValueInterface, for a slider
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override { return 255; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    bool isSlider() const;
};

/// Tells screen readers that what a control holds has changed.
void AccessibleValueChanged(QWidget* control);

}  // namespace quarnel::qt
