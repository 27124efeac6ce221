/*
 * Handles pending Qt events, user input included; idle() blocks the calling thread, so none run
 * there meanwhile.
 */
#include "qt/event_pump.h"

#include <QCoreApplication>
#include <QThread>

namespace quarnel::qt {

void EventPump::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventPump::idle(std::chrono::milliseconds duration) {
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

}  // namespace quarnel::qt
