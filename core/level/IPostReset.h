#pragma once
// Level objects that need a second pass after every IReset of the level has reset (a joint that
// re-reads the bodies' reset poses, say).
class IPostReset {
 public:
  virtual ~IPostReset() = default;
  virtual void PostResetState(int checkpoint) = 0;
};
