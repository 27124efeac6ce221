/*
 * Lets the client finish pending work before the schedule takes its turn.
 */
#include "explore/explorer_pump.h"

#include "explore/schedule.h"

namespace quarnel::explore {

void ExplorerPump::processEvents() {
    client_.processPending();
    schedule_.onEvents();
}

}  // namespace quarnel::explore
