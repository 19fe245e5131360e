#pragma once
// Small replicated components for the scope and identity tests: a quantised scalar and a
// position, each logging the calls it receives, and an engine with a scope and identities.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetPose.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetStateRun.h"
#include "multiplayer/NetStreamWriter.h"
#include "multiplayer/NetVector3.h"

namespace Multiplayer::TestUtil {

/// A scalar over +-10 in 16 bits, deltas of 6 or 10 bits; `tag` names it in `calls`.
class FloatBehavior : public engine::Component, public INetBehavior {
 public:
  float value = 0.0f;
  std::string tag = "F";
  std::vector<std::string>* calls = nullptr;
  NetIdentity* identity = nullptr;
  bool isMaster = false;
  int lastCheckpoint = -1;
  NetFloat encoder{10.0f, 16, 6, 10};
  /// Handlers registered at StartNetwork: each payload is one 8-bit value appended to `received`.
  int eventsToRegister = 0;
  std::vector<uint32_t> eventIds;
  std::vector<std::pair<uint32_t, int>> received;

  void Note(const std::string& what) {
    if (calls) calls->push_back(tag + "." + what);
  }
  void StartNetwork(NetIdentity& id) override {
    identity = &id;
    eventIds.clear();
    for (int k = 0; k < eventsToRegister; ++k) {
      eventIds.push_back(id.RegisterEvent([this, k](NetStream& s) {
        received.emplace_back(static_cast<uint32_t>(k + 1), static_cast<int>(s.ReadUInt32(8)));
      }));
    }
    Note("Start");
  }
  void CollectState(NetStream& s) override {
    Note("Collect");
    encoder.CollectState(s, value);
  }
  void ApplyLerpedState(NetStream& s0, NetStream& s1, float mix) override {
    Note("Lerp");
    value = encoder.ApplyLerpedState(s0, s1, mix);
  }
  void ApplyState(NetStream& s) override {
    Note("Apply");
    value = encoder.ApplyState(s);
  }
  void CalculateDelta(NetStream* s0, NetStream& s1, NetStream& d) override {
    Note("Delta");
    encoder.CalculateDelta(s0, s1, d);
  }
  void AddDelta(NetStream* s0, NetStream& d, NetStream& r) override {
    Note("AddDelta");
    encoder.AddDelta(s0, &d, r);
  }
  int CalculateMaxDeltaSizeInBits() override { return encoder.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool m) override {
    Note(m ? "Master" : "Slave");
    isMaster = m;
  }
  void ResetState(int checkpoint) override {
    Note("Reset");
    lastCheckpoint = checkpoint;
  }
  /// Raises event `id` with an 8-bit payload.
  void Raise(uint32_t id, int payload) {
    NetStream& s = identity->BeginEvent(id);
    s.Write(static_cast<uint32_t>(payload), 8);
    identity->EndEvent();
  }
};

/// A position over +-100 in 18 bits per axis, deltas 8 / 14 bits (the encoder's changed bit on).
class PositionBehavior : public engine::Component, public INetBehavior {
 public:
  engine::Vector3 value = engine::Vector3::zero();
  NetVector3Encoder encoder{100.0f, 18, 8, 14};

  void StartNetwork(NetIdentity&) override {}
  void CollectState(NetStream& s) override { encoder.CollectState(s, value); }
  void ApplyLerpedState(NetStream& s0, NetStream& s1, float mix) override {
    value = encoder.ApplyLerpedState(s0, s1, mix);
  }
  void ApplyState(NetStream& s) override { value = encoder.ApplyState(s); }
  void CalculateDelta(NetStream* s0, NetStream& s1, NetStream& d) override { encoder.CalculateDelta(s0, s1, d, true); }
  void AddDelta(NetStream* s0, NetStream& d, NetStream& r) override { encoder.AddDelta(s0, &d, r, true); }
  int CalculateMaxDeltaSizeInBits() override { return 1 + encoder.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  void ResetState(int) override {}
};

/// A body's pose as a rigid body replicates it: position over +-500 in 18 bits per axis and a
/// smallest-three rotation in 9 bits per lane, written through the frame writer when the scope
/// collects a frame. Full states only: the delta calls belong to the tests that need them.
class PoseBehavior : public engine::Component, public INetBehavior {
 public:
  engine::Vector3 position = engine::Vector3::zero();
  engine::Quaternion rotation = engine::Quaternion::identity();
  NetVector3Encoder positionEncoder{500.0f, 18, 4, 8};
  NetQuaternionEncoder rotationEncoder{9, 4, 6};

  void StartNetwork(NetIdentity&) override {}
  void CollectState(NetStream& s) override {
    positionEncoder.CollectState(s, position);
    rotationEncoder.CollectState(s, rotation);
  }
  void CollectStateInto(NetStreamWriter& w) override { CollectPoseState(w, positionEncoder, position, rotationEncoder, rotation); }
  bool PoseState(NetPoseSource& pose) {
    pose.Set(position, rotation, positionEncoder.range, positionEncoder.fullBits, rotationEncoder.fullBits);
    return true;
  }
  NetIdentity* const* CollectStateRun(NetStreamWriter& w, NetIdentity* const* first, NetIdentity* const* end) override {
    return CollectStateRunOf<PoseBehavior>(w, first, end);
  }
  void ApplyLerpedState(NetStream& s0, NetStream& s1, float mix) override {
    position = positionEncoder.ApplyLerpedState(s0, s1, mix);
    rotation = rotationEncoder.ApplyLerpedState(s0, s1, mix);
  }
  void ApplyState(NetStream& s) override {
    position = positionEncoder.ApplyState(s);
    rotation = rotationEncoder.ApplyState(s);
  }
  void CalculateDelta(NetStream* s0, NetStream& s1, NetStream& d) override {
    positionEncoder.CalculateDelta(s0, s1, d, true);
    rotationEncoder.CalculateDelta(s0, s1, d, true);
  }
  void AddDelta(NetStream* s0, NetStream& d, NetStream& r) override {
    positionEncoder.AddDelta(s0, &d, r, true);
    rotationEncoder.AddDelta(s0, &d, r, true);
  }
  int CalculateMaxDeltaSizeInBits() override {
    return 2 + positionEncoder.CalculateMaxDeltaSizeInBits() + rotationEncoder.CalculateMaxDeltaSizeInBits();
  }
  void SetMaster(bool) override {}
  void ResetState(int) override {}
};

/// A scope object with `count` identities (scene ids 1..count), each with one FloatBehavior.
struct ScopeRig {
  engine::Object* root = nullptr;
  NetScope* scope = nullptr;
  std::vector<FloatBehavior*> floats;

  ScopeRig(engine::Engine& engine, const std::string& name, uint32_t netId, int count, int eventsEach = 0) {
    root = &engine.CreateObject(name);
    scope = &root->AddComponent<NetScope>();
    scope->netId = netId;
    for (int i = 0; i < count; ++i) {
      engine::Object& o = engine.CreateObject(name + "/id" + std::to_string(i + 1), root);
      auto& id = o.AddComponent<NetIdentity>();
      id.sceneId = static_cast<uint32_t>(i + 1);
      auto& f = o.AddComponent<FloatBehavior>();
      f.eventsToRegister = eventsEach;
      floats.push_back(&f);
    }
  }
};

}  // namespace Multiplayer::TestUtil
