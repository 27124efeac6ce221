#pragma once

#include <climits>

#include "automation/own_window.h"
#include "win32/headers.h"

namespace quarnel::win32 {

/// The screen's dots per inch.
int ScreenDpi();

/// One of the program's top-level windows, in twips.
class OwnWindow final : public automation::OwnWindow {
  public:
    OwnWindow(HWND window, int dpi) : window_(window), dpi_(dpi) {}

    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
    void move(double left, double top) override;
    void makeTopmost() override;
    void startSystemMove() override;

  private:
    RECT rect() const;
    bool movedByUs() const;

    HWND window_;
    int dpi_;
    // Where the window was last put, in twips: a half twip survives between moves.
    double left_ = 0;
    double top_ = 0;
    POINT placed_{LONG_MIN, LONG_MIN};
};

}  // namespace quarnel::win32
