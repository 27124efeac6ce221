#pragma once

#include <QString>
#include <iosfwd>

#include "standin/standin_settings.h"

namespace quarnel::walkthrough {

/// Runs the whole road once, as a person would, against the stand-in client: start-up,
/// colours, the fades, a chat line, the IM fader with an Instant Message to an online
/// and to an offline screen name, and both windows closed. Writes screenshots into
/// `screens`, prints the transcript and what it checked, and gives 0 when everything
/// arrived as expected. The stand-in runs with `settings`, less what the road needs.
int RunWalkthrough(const QString& screens, standin::StandinSettings settings, std::ostream& out);

}  // namespace quarnel::walkthrough
