/*
 * Runs the receive loop. Each read's bytes are dispatched by the mode current at that byte. A
 * failed read stores its code and clears run, so the loop ends and alive is cleared.
 */
#include "terminal/receiver.h"

namespace terminal {

void Receiver::ReadAndDispatch() {
  uint8_t buffer[kReadChunk];
  size_t count = 0;
  if (uint32_t error = port_.Read(buffer, sizeof buffer, &count)) {
    readError_.store(error);
    flags_.run.store(false);
    return;
  }
  for (size_t i = 0; i < count; ++i) Dispatch(buffer[i]);
}

void Receiver::Dispatch(uint8_t b) {
  switch (mode_.load()) {
    case TerminalMode::SoftwareUpdate:
      if (sinks_.character) sinks_.character(b);
      break;
    case TerminalMode::ScreenCapture:
      if (capture_.DecodeCaptureByte(b) && sinks_.imageComplete)
        sinks_.imageComplete();
      break;
  }
}

void Receiver::RxThreadProc() {
  while (flags_.run.load()) ReadAndDispatch();
  flags_.alive.store(false);
}

}  // namespace terminal
