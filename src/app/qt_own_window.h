#pragma once

#include <QPoint>
#include <QPointer>
#include <climits>

#include "automation/own_window.h"
#include "ui/fader_window.h"

namespace quarnel::app {

/// One of the program's own windows for the automation utilities, in twips.
class QtOwnWindow final : public automation::OwnWindow {
  public:
    explicit QtOwnWindow(ui::FaderWindow* window) : window_(window) {}

    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
    void move(double left, double top) override;
    void makeTopmost() override;
    void startSystemMove() override;

  private:
    bool movedByUs() const;

    QPointer<ui::FaderWindow> window_;
    // Where the window was last put, in twips: a half twip survives between moves.
    double left_ = 0;
    double top_ = 0;
    QPoint placed_{INT_MIN, INT_MIN};
};

/// The primary screen's width and height in twips.
struct ScreenTwips {
    double width;
    double height;
};
ScreenTwips PrimaryScreen();

}  // namespace quarnel::app
