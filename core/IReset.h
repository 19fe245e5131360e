#pragma once
// Level objects that return to their start state when the level (checkpoint 0) or a checkpoint
// restarts. The level runner calls ResetState on every implementer of the level's object tree,
// inactive objects included, before the post-reset pass.
class IReset {
 public:
  virtual ~IReset() = default;
  virtual void ResetState(int checkpoint) = 0;
};
