/*
 * Each counter keeps a running sum beside its queue, so closing a step adds the newest figure and
 * drops the oldest without summing the window again.
 */
#include "multiplayer/NetCounters.h"

#include <cmath>

namespace Multiplayer {

void BitRateCounter::FrameComplete(float stepSeconds) {
  if (!(stepSeconds > 0.0f)) stepSeconds = kDefaultStepSeconds;
  queue.push_back(_framebits);
  _secbits += _framebits;
  if (queue.size() > static_cast<size_t>(kWindowSteps)) {
    _secbits -= queue.front();
    queue.pop_front();
  }
  bitsLastFrame = _framebits;
  // 1500 bits over 15 steps of 0.02 s give 1500 / 0.3 = 5000.
  bps = static_cast<int>(std::llround(static_cast<double>(_secbits) / (kWindowSteps * static_cast<double>(stepSeconds))));
  _framebits = 0;
}

void LatencyCounter::FrameComplete() {
  queue.push_back(_latency);
  _secLatency += _latency;
  if (queue.size() > static_cast<size_t>(kWindowSteps)) {
    _secLatency -= queue.front();
    queue.pop_front();
  }
  _latency = 0.0f;
  latency = _secLatency / kWindowSteps;
}

}  // namespace Multiplayer
