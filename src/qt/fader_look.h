#pragma once

#include <QProxyStyle>

namespace quarnel::qt {

/// The fader's look on top of the platform's: a narrow thumb, as the window system draws
/// it on such small scroll bars, so that the track beside it stays clickable; and the
/// classic dotted focus rectangle on the sliders and buttons, which the platform's style
/// leaves out or draws faintly.
class FaderLook : public QProxyStyle {
  public:
    /// The one look every fader control wears; it lives as long as the program.
    static FaderLook* shared();

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace quarnel::qt
