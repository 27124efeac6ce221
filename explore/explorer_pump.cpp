/*
 * Handles the client's pending events before running one schedule step.
 */
#include "explore/explorer_pump.h"

namespace quarnel::explore {

void ExplorerPump::processEvents() {
    client_.processPending();
    nextStep_();
}

}  // namespace quarnel::explore
