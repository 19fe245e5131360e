#pragma once
// A level-controlled valve between two vessels: a close input of magnitude 0.5 or more joins
// them into one network, anything less separates them. Each side is a port added to its vessel
// when the valve is built; a separated side neither opens the network nor adds pressure.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "power/SteamSystem.h"

class PipeValvePort : public SteamPort {
 public:
  engine::Ref<PipeValvePort> otherSide;
  SteamPort* ConnectedPort() const override { return otherSide.Get(); }
};

class PipeValve : public FloppetAPI::Node {
 public:
  /// At or above this magnitude of `close` the vessels are joined.
  static constexpr float kJoinAt = 0.5f;

  FloppetAPI::NodeInput close;

  engine::Ref<SteamNode> Node1() const { return node1_; }
  void SetNode1(engine::Ref<SteamNode> n) { node1_ = n; }
  engine::Ref<SteamNode> Node2() const { return node2_; }
  void SetNode2(engine::Ref<SteamNode> n) { node2_ = n; }
  PipeValvePort* Port1() const { return port1_.Get(); }
  PipeValvePort* Port2() const { return port2_.Get(); }
  bool IsJoined() const { return port1_ && port1_->otherSide.Get() != nullptr; }

  /// Adds one side to each vessel.
  void OnBuilt() override;
  void Process() override;

 private:
  engine::Ref<SteamNode> node1_, node2_;
  engine::Ref<PipeValvePort> port1_, port2_;
};
