#pragma once

namespace quarnel::automation {

/// One of the program's own windows, with positions and sizes in twips.
class OwnWindow {
  public:
    virtual ~OwnWindow() = default;

    /// Left edge in twips.
    virtual double left() const = 0;
    /// Top edge in twips.
    virtual double top() const = 0;
    /// Width in twips.
    virtual double width() const = 0;
    /// Height in twips.
    virtual double height() const = 0;
    /// Moves the window; the window system turns twips into pixels.
    virtual void move(double left, double top) = 0;
    /// Makes the window topmost without hiding, moving or re-creating it.
    virtual void makeTopmost() = 0;
    /// Hands the window to the window system's move loop until the mouse button is released.
    virtual void startSystemMove() = 0;
};

}  // namespace quarnel::automation
