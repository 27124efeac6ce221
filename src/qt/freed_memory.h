#pragma once

namespace quarnel::qt {

/// Lets the C library keep the memory the program frees for its next use, rather than give
/// it back to the system at once.
void KeepFreedMemory();

}  // namespace quarnel::qt
