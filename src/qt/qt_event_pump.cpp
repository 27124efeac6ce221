/*
 * Runs the waiting Qt events on request; a pause sleeps the calling thread, which handles no
 * events meanwhile.
 */
#include "qt/qt_event_pump.h"

#include <QCoreApplication>
#include <QThread>

namespace quarnel::qt {

void QtEventPump::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::idle(std::chrono::milliseconds duration) {
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

}  // namespace quarnel::qt
