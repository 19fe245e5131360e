#pragma once
// Releases a stream reference at the end of a block (null-safe), also when the block throws.
#include "multiplayer/NetStream.h"

namespace Multiplayer {

struct StreamHold {
  NetStream* s = nullptr;
  explicit StreamHold(NetStream* stream) : s(stream) {}
  StreamHold(const StreamHold&) = delete;
  StreamHold& operator=(const StreamHold&) = delete;
  ~StreamHold() {
    if (s) s->Release();
  }
  NetStream& operator*() const { return *s; }
  NetStream* operator->() const { return s; }
};

}  // namespace Multiplayer
