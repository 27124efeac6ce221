/*
 * Joins a client to the automation that drives it; a repeating 5 ms timer makes the client process
 * pending work.
 */
#include "app/standin_host.h"

namespace quarnel::app {

namespace {

constexpr int kTickMilliseconds = 5;

}  // namespace

StandinHost::StandinHost(standin::StandinSettings settings)
    : client_(std::move(settings), clock_), automation_(client_, pump_, clock_) {
    QObject::connect(&ticks_, &QTimer::timeout, [this] { client_.processPending(); });
    ticks_.start(kTickMilliseconds);
}

}  // namespace quarnel::app
