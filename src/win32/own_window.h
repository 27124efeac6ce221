#pragma once

#include "automation/own_window.h"
#include "core/placement.h"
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
    /// The window is now laid out for `dpi` dots per inch.
    void setDpi(int dpi) { dpi_ = dpi; }

  private:
    RECT rect() const;

    HWND window_;
    int dpi_;
    core::Placement placement_;
};

}  // namespace quarnel::win32
