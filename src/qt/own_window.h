#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "automation/own_window.h"
#include "core/lifecycle.h"
#include "core/placement.h"

namespace quarnel::qt {

/// A Qt top-level widget as one of the program's own windows, in twips.
class OwnWindow final : public automation::OwnWindow {
  public:
    /// `followMouse` moves the window where the window system has no move loop.
    OwnWindow(QWidget* window, std::function<void()> followMouse)
        : window_(window), followMouse_(std::move(followMouse)) {}

    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
    void move(double left, double top) override;
    void makeTopmost() override;
    void startSystemMove() override;

  private:
    QPointer<QWidget> window_;
    std::function<void()> followMouse_;
    core::Placement placement_;
};

/// The primary screen's width and height in twips.
core::ScreenTwips PrimaryScreen();

}  // namespace quarnel::qt
