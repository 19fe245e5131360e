#pragma once
// Value signals that only combine or generate values. Each listens to its sources from its
// activation to its deactivation and re-reads the sources' `value` fields on every change, so
// after nested changes it acts on the latest values. A missing source reference is skipped.
#include <vector>

#include "engine/scene/Ref.h"
#include "levelkit/SignalBase.h"

/// A signal computed from a list of sources: it listens to every element, in array order, from
/// after the base activation until after the base deactivation.
class SignalOfSources : public SignalBase {
 public:
  std::vector<engine::Ref<SignalBase>> sources;

  void OnActivated() override;
  void OnDeactivated() override;

 protected:
  virtual void SourceChanged() = 0;
};

/// The mean of its sources; the sum runs in array order. An empty list never changes.
class SignalAverage : public SignalOfSources {
 protected:
  void SourceChanged() override;
};

/// The product of its sources, from 1 in array order. An empty list never changes.
class SignalMultiply : public SignalOfSources {
 protected:
  void SourceChanged() override;
};

enum class SignalBoolOperation : int { And = 1, Or = 2, Xor = 3, Sum = 4, Mul = 5, Max = 6, Min = 7 };

/// A logical combination of two sources (on = value > 0.5): And, Or and Xor give 1 or 0; the
/// other operations leave the value as it is. With `staysOn` it latches once on, through level
/// resets too (its reset does nothing). No value is computed at activation.
class SignalCombine : public SignalBase {
 public:
  SignalBoolOperation operation = SignalBoolOperation::And;
  engine::Ref<SignalBase> source1;
  engine::Ref<SignalBase> source2;
  bool staysOn = true;

  void OnActivated() override;
  void OnDeactivated() override;
  void ResetState(int checkpoint) override;

 private:
  void SourceChanged();
};

/// 1 while the source is strictly above `treshold` (with `invert`: strictly below), else 0.
/// With `staysOn` it latches once on; a level reset clears the latch when originalValue is off.
class SignalTreshold : public SignalBase {
 public:
  engine::Ref<SignalBase> source;
  bool staysOn = true;
  float treshold = 0.5f;
  bool invert = false;

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void SourceChanged();
};

/// Every frame: Lerp(min, max, 0.5 + 0.5 sin(phase)), then phase advances by
/// 2 pi x frame time / period. The phase is kept within one turn (same values, no precision
/// lost in long sessions) and is not reset. A period of 0 or below holds the phase still.
class SignalSine : public SignalBase {
 public:
  float min = 0;
  float max = 1;
  /// Seconds per cycle.
  float period = 1;
  /// Radians.
  float phase = 0;

  void FrameTick() override;
};
