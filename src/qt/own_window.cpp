#include "qt/own_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "core/twips.h"

namespace quarnel::qt {

bool OwnWindow::movedByUs() const {
    return window_ && window_->pos() == placed_;
}

double OwnWindow::left() const {
    if (!window_) {
        return 0;
    }
    return movedByUs() ? left_ : core::PixelsToTwips(window_->x());
}

double OwnWindow::top() const {
    if (!window_) {
        return 0;
    }
    return movedByUs() ? top_ : core::PixelsToTwips(window_->y());
}

double OwnWindow::width() const {
    return window_ ? core::PixelsToTwips(window_->width()) : 0;
}

double OwnWindow::height() const {
    return window_ ? core::PixelsToTwips(window_->height()) : 0;
}

void OwnWindow::move(double left, double top) {
    if (!window_) {
        return;
    }
    left_ = left;
    top_ = top;
    placed_ = QPoint(core::TwipsToPixels(left), core::TwipsToPixels(top));
    window_->move(placed_);
}

void OwnWindow::makeTopmost() {
    if (!window_) {
        return;
    }
    if (QWindow* handle = window_->windowHandle()) {
        // On the native window the flag changes in place; on the widget it would
        // hide and re-create the window.
        if (!(handle->flags() & Qt::WindowStaysOnTopHint)) {
            handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
        }
    } else if (!(window_->windowFlags() & Qt::WindowStaysOnTopHint)) {
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
}

void OwnWindow::startSystemMove() {
    if (!window_) {
        return;
    }
    QWindow* handle = window_->windowHandle();
    if ((handle == nullptr || !handle->startSystemMove()) && followMouse_) {
        followMouse_();
    }
}

core::ScreenTwips PrimaryScreen() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return {core::PixelsToTwips(g.width()), core::PixelsToTwips(g.height())};
}

}  // namespace quarnel::qt
