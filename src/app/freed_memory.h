#pragma once

namespace quarnel::app {

/// Lets the C library keep the memory the program frees for its next use, rather than give
/// it back to the system at once.
void KeepFreedMemory();

}  // namespace quarnel::app
