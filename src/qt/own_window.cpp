#include "qt/own_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "core/twips.h"

namespace quarnel::qt {

double OwnWindow::left() const {
    if (!window_) {
        return 0;
    }
    return placement_.left(window_->x(), window_->y());
}

double OwnWindow::top() const {
    if (!window_) {
        return 0;
    }
    return placement_.top(window_->x(), window_->y());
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
    const QPoint place(core::TwipsToPixels(left), core::TwipsToPixels(top));
    placement_.put(left, top, place.x(), place.y());
    window_->move(place);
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
