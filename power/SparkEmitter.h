#pragma once
// A signal node that throws sparks: a burst when it switches on or off, and while it is on a
// trickle of single sparks at random intervals, only while a local player's figure is within
// reach (nobody sees sparks far away). Switched by its input (on at |value| >= 0.5) and by an
// optional signal of the older family; with neither it always trickles. Every peer throws its
// own sparks. Main thread only.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "levelkit/SignalBase.h"

namespace FloppetAPI {

class SparkEmitter : public Node {
 public:
  /// Sparks trickle only for a local figure closer than this.
  static constexpr float kTrickleReach = 30.0f;

  NodeInput input;

  float MaxRate() const { return maxRate_; }
  void SetMaxRate(float r) { maxRate_ = r; }
  float MinRate() const { return minRate_; }
  void SetMinRate(float r) { minRate_ = r; }
  int BurstOn() const { return burstOn_; }
  void SetBurstOn(int n) { burstOn_ = n; }
  int BurstOff() const { return burstOff_; }
  void SetBurstOff(int n) { burstOff_ = n; }
  engine::Ref<SignalBase> BurstSignal() const { return burstSignal_; }
  void SetBurstSignal(engine::Ref<SignalBase> s) { burstSignal_ = s; }
  bool IsOn() const { return isOn_; }
  /// Seconds until the next trickle spark.
  float Delay() const { return delay_; }
  void SetDelay(float s) { delay_ = s; }

  /// A fresh interval between trickle sparks, from the rates; a rate of 0 or less means never
  /// (an interval without end) rather than a division by zero.
  float DrawDelay() const;

  void OnBuilt() override;
  void OnDestroyed() override;
  void Process() override;
  void FrameTick() override;

 private:
  void Switch(bool on);

  float maxRate_ = 0.0f;
  float minRate_ = 0.0f;
  int burstOn_ = 0;
  int burstOff_ = 0;
  engine::Ref<SignalBase> burstSignal_;
  SignalBase::Token token_{};
  bool subscribed_ = false;
  bool isOn_ = false;
  float delay_ = 0.0f;
};

}  // namespace FloppetAPI
