// A scope collects its full state through one frame writer; the frame must hold exactly the bits
// each identity's behaviours write straight to a stream, whichever of them write through the
// writer and whichever only know the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStateRun.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::FloatBehavior;
using TestUtil::PoseBehavior;
using TestUtil::PositionBehavior;
using TestUtil::StreamPtr;

/// The frame as each identity writes it straight to a stream: what a run must write too.
StreamPtr DirectFrame(const std::vector<NetIdentity*>& identities) {
  StreamPtr s(NetStream::AllocStream(0));
  for (NetIdentity* id : identities) id->CollectState(*s);
  return s;
}

/// A body type derived from the pose that writes one more field: a run of poses must not take
/// it for one of its own.
class TaggedPose : public PoseBehavior {
 public:
  bool tag = true;
  void CollectState(NetStream& s) override {
    PoseBehavior::CollectState(s);
    s.Write(tag);
  }
  void CollectStateInto(NetStreamWriter& w) override {
    PoseBehavior::CollectStateInto(w);
    w.Write(tag);
  }
  void ApplyState(NetStream& s) override {
    PoseBehavior::ApplyState(s);
    tag = s.ReadBool();
  }
};

/// Which behaviours an identity carries, in component order. WidePose: a pose whose widths do
/// not pack into one field each.
enum class Mix { Pose, FloatThenPose, PoseThenFloat, PositionOnly, PoseFloatPose, Nothing, TaggedPose, WidePose };

struct Rig {
  engine::Engine engine;
  NetScope* scope = nullptr;
  std::vector<NetIdentity*> identities;

  explicit Rig(const std::vector<Mix>& mixes) {
    engine::Object& root = engine.CreateObject("level");
    scope = &root.AddComponent<NetScope>();
    scope->netId = 4;
    engine::Random rng(77);
    auto pose = [&](engine::Object& o) {
      auto& p = o.AddComponent<PoseBehavior>();
      p.position = rng.InsideUnitSphere() * 480.0f;
      p.rotation = rng.Rotation();
    };
    auto scalar = [&](engine::Object& o) {
      auto& f = o.AddComponent<FloatBehavior>();
      f.value = rng.Range(-10.0f, 10.0f);
      f.eventsToRegister = 1;
    };
    for (size_t i = 0; i < mixes.size(); ++i) {
      engine::Object& o = engine.CreateObject("level/id" + std::to_string(i + 1), &root);
      auto& id = o.AddComponent<NetIdentity>();
      id.sceneId = static_cast<uint32_t>(i + 1);
      switch (mixes[i]) {
        case Mix::Pose: pose(o); break;
        case Mix::FloatThenPose: scalar(o); pose(o); break;
        case Mix::PoseThenFloat: pose(o); scalar(o); break;
        case Mix::PositionOnly: o.AddComponent<PositionBehavior>().value = rng.InsideUnitSphere() * 90.0f; break;
        case Mix::PoseFloatPose: pose(o); scalar(o); pose(o); break;
        case Mix::Nothing: break;
        case Mix::TaggedPose: {
          auto& t = o.AddComponent<TaggedPose>();
          t.position = rng.InsideUnitSphere() * 480.0f;
          t.rotation = rng.Rotation();
          break;
        }
        case Mix::WidePose: {
          pose(o);
          auto& p = *o.GetComponent<PoseBehavior>();
          p.positionEncoder.fullBits = 20;
          p.rotationEncoder.fullBits = 19;
          break;
        }
      }
      identities.push_back(&id);
    }
    scope->StartNetwork(true);
  }

  StreamPtr Direct() const { return DirectFrame(identities); }
};

template <typename M>
std::vector<M> Repeat(const std::vector<M>& pattern, int times) {
  std::vector<M> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

TEST(NetScopeCollect, TheWriterFrameHoldsTheBitsOfTheDirectWrites) {
  const std::vector<Mix> all = {Mix::Pose,         Mix::FloatThenPose, Mix::PositionOnly,
                                Mix::PoseThenFloat, Mix::Nothing,       Mix::PoseFloatPose};
  struct Case {
    const char* name;
    std::vector<Mix> mixes;
  };
  const std::vector<Case> cases = {
      {"empty scope", {}},
      {"one body", {Mix::Pose}},
      {"stream-only components alone", {Mix::PositionOnly, Mix::Nothing, Mix::PositionOnly}},
      {"a stream write between writer fields", {Mix::PoseFloatPose}},
      {"every mix, unaligned throughout", all},
      // Past the first pool buffer (1200 bytes): the writer grows the frame mid-body.
      {"a frame that outgrows its buffer", Repeat(all, 30)},
      {"a hundred bodies", Repeat<Mix>({Mix::Pose}, 100)},
      // Runs of one body type, broken by a derived type, wider fields and other behaviours,
      // and begun by each of them.
      {"broken runs",
       {Mix::Pose, Mix::Pose, Mix::TaggedPose, Mix::Pose, Mix::WidePose, Mix::Pose, Mix::PoseThenFloat, Mix::Pose,
        Mix::Pose, Mix::PositionOnly, Mix::Pose, Mix::Nothing, Mix::Pose}},
      {"runs begun by others", {Mix::TaggedPose, Mix::Pose, Mix::Pose, Mix::WidePose, Mix::Pose, Mix::TaggedPose}},
      {"long runs past the first buffer", Repeat<Mix>({Mix::Pose, Mix::Pose, Mix::Pose, Mix::Pose, Mix::Pose, Mix::Pose,
                                                  Mix::Pose, Mix::Pose, Mix::Pose, Mix::TaggedPose}, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.mixes);
    StreamPtr direct = rig.Direct();
    StreamPtr framed(rig.scope->CollectFullState());
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->Position(), direct->Position());
    EXPECT_EQ(framed->LengthBits(), direct->LengthBits());
    EXPECT_EQ(Bits(*framed), Bits(*direct));
    // The frame reads back as written, through every behaviour's own decoder.
    framed->Seek(0);
    for (NetIdentity* id : rig.identities) id->ApplyState(*framed);
    EXPECT_EQ(framed->Position(), direct->Position());
  }
}

TEST(NetScopeCollect, TheStoredFrameIsTheWriterFrame) {
  Rig rig(Repeat<Mix>({Mix::FloatThenPose, Mix::PositionOnly}, 20));
  NetGame::ResetStatics();
  NetGame::isServer = true;
  rig.scope->CollectFrame(1, 1);
  NetGame::ResetStatics();
  ASSERT_FALSE(rig.scope->frames.frameQueue.empty());
  NetStream& stored = *rig.scope->frames.frameQueue.back().stream;
  StreamPtr direct = rig.Direct();
  stored.Seek(stored.LengthBits());
  EXPECT_EQ(Bits(stored), Bits(*direct));
}

// ---- the game's replicated bodies ------------------------------------------------------------------

/// How an identity's NetBody is set up. Wide: precisions that take both fields off the packed
/// path (positions of 19 and 26 bits, the latter past the lane clamp). Tail: a second behaviour
/// after the body, which must end a run.
enum class BodyMix { World, Local, Relative, AbsoluteEulerX, EulerY, EulerZ, RotationOnly, PositionOnly, Neither, Wide, WidePast24, Tail, Float };

struct BodyRig {
  engine::Engine engine;
  NetScope* scope = nullptr;
  std::vector<NetIdentity*> identities;
  std::vector<engine::Object*> moved;

  explicit BodyRig(const std::vector<BodyMix>& mixes) {
    engine::Object& root = engine.CreateObject("level");
    scope = &root.AddComponent<NetScope>();
    scope->netId = 5;
    // A turned and shifted parent, so that local and world poses differ.
    engine::Object& parent = engine.CreateObject("level/rig", &root);
    parent.GetTransform().SetPosition({3.0f, -2.0f, 7.5f});
    parent.GetTransform().SetRotation(engine::Quaternion::Euler(10.0f, 70.0f, -25.0f));
    engine::Object& anchor = engine.CreateObject("level/anchor", &root);
    anchor.GetTransform().SetPosition({-40.0f, 5.0f, 12.0f});
    anchor.GetTransform().SetRotation(engine::Quaternion::Euler(-30.0f, 5.0f, 80.0f));
    for (size_t i = 0; i < mixes.size(); ++i) {
      const bool local = mixes[i] == BodyMix::Local;
      engine::Object& o = engine.CreateObject("level/body" + std::to_string(i + 1), local ? &parent : &root);
      auto& id = o.AddComponent<NetIdentity>();
      id.sceneId = static_cast<uint32_t>(i + 1);
      identities.push_back(&id);
      if (mixes[i] == BodyMix::Float) {
        o.AddComponent<TestUtil::FloatBehavior>().value = 3.25f;
        continue;
      }
      if (i % 3 == 0) o.AddComponent<engine::RigidBody>().SetUseGravity(false);
      auto& b = o.AddComponent<NetBody>();
      b.disableSleep = true;
      switch (mixes[i]) {
        case BodyMix::World: break;
        case BodyMix::Local:
          b.syncPosition = NetBodySyncPosition::Local;
          b.syncRotation = NetBodySyncRotation::Local;
          break;
        case BodyMix::Relative:
          b.syncPosition = NetBodySyncPosition::Relative;
          b.syncRotation = NetBodySyncRotation::Relative;
          b.relativeTo = &anchor;
          b.SetPosPrecision(3);
          break;
        case BodyMix::AbsoluteEulerX:
          b.syncPosition = NetBodySyncPosition::Absolute;
          b.syncRotation = NetBodySyncRotation::EulerX;
          break;
        case BodyMix::EulerY: b.syncRotation = NetBodySyncRotation::EulerY; break;
        case BodyMix::EulerZ:
          b.syncRotation = NetBodySyncRotation::EulerZ;
          b.SetRotPrecision(8);
          break;
        case BodyMix::RotationOnly:
          b.syncPosition = NetBodySyncPosition::None;
          b.syncRotation = NetBodySyncRotation::Absolute;
          b.SetRotPrecision(5);
          break;
        case BodyMix::PositionOnly: b.syncRotation = NetBodySyncRotation::None; break;
        case BodyMix::Neither:
          b.syncPosition = NetBodySyncPosition::None;
          b.syncRotation = NetBodySyncRotation::None;
          break;
        case BodyMix::Wide:
          b.SetPosPrecision(1);
          b.SetRotPrecision(8);  // 17 bits: still packed
          break;
        case BodyMix::WidePast24: b.SetPosPrecision(8); break;
        case BodyMix::Tail: o.AddComponent<TestUtil::FloatBehavior>().value = -1.5f; break;
        case BodyMix::Float: break;
      }
      moved.push_back(&o);
    }
    scope->StartNetwork(true);
    // Moved after the set-up took its start and base poses: every field is non-trivial.
    engine::Random rng(91);
    for (engine::Object* o : moved) {
      o->GetTransform().SetPosition(rng.InsideUnitSphere() * 450.0f);
      o->GetTransform().SetRotation(rng.Rotation());
    }
  }

  /// The frame as each identity writes it straight to a stream, body by body.
  StreamPtr PerBody() const {
    StreamPtr s(NetStream::AllocStream(0));
    for (NetIdentity* id : identities) id->CollectState(*s);
    return s;
  }
};

TEST(NetScopeCollect, AFrameOfTheGamesBodiesHoldsThePerBodyBits) {
  using M = BodyMix;
  const std::vector<BodyMix> every = {M::World,        M::Local,        M::Relative, M::AbsoluteEulerX, M::EulerY,
                                      M::EulerZ,       M::RotationOnly, M::PositionOnly, M::Neither,     M::Wide,
                                      M::WidePast24,   M::Tail,         M::Float};
  struct Case {
    const char* name;
    std::vector<BodyMix> mixes;
  };
  const std::vector<Case> cases = {
      {"one body", {M::World}},
      {"a level's hundred bodies", std::vector<BodyMix>(100, M::World)},
      // Runs whose bodies differ in mode and width from one to the next: each body writes its
      // own fields inside the run.
      {"every mode in one run", Repeat<BodyMix>({M::World, M::Local, M::Relative, M::AbsoluteEulerX, M::EulerY, M::EulerZ,
                                        M::RotationOnly, M::PositionOnly, M::Neither, M::Wide, M::WidePast24}, 3)},
      // Runs broken by a second behaviour on a body and by identities of another type, and
      // begun after them.
      {"broken runs", {M::Tail, M::World, M::World, M::Float, M::Local, M::Tail, M::Tail, M::World, M::Float, M::Float,
                       M::EulerY, M::World}},
      {"every mix, past the first buffer", Repeat(every, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyRig rig(c.mixes);
    StreamPtr perBody = rig.PerBody();
    StreamPtr framed(rig.scope->CollectFullState());
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->Position(), perBody->Position());
    EXPECT_EQ(framed->LengthBits(), perBody->LengthBits());
    EXPECT_EQ(Bits(*framed), Bits(*perBody));
  }
}

TEST(NetScopeCollect, ABodyCollectedInARunKeepsWhatItCollected) {
  BodyRig rig({BodyMix::World, BodyMix::World, BodyMix::EulerY});
  StreamPtr framed(rig.scope->CollectFullState());
  auto* second = rig.moved[1]->GetComponent<NetBody>();
  auto* euler = rig.moved[2]->GetComponent<NetBody>();
  const NetQuaternion inRun = second->collectedRot;
  const float eulerInRun = euler->collectedEuler;
  second->collectedRot = NetQuaternion();
  euler->collectedEuler = 1234.0f;
  rig.PerBody();
  EXPECT_EQ(inRun, second->collectedRot);
  EXPECT_EQ(inRun.bits, second->collectedRot.bits);
  EXPECT_EQ(eulerInRun, euler->collectedEuler);
}

// ---- both compiled run loops ----------------------------------------------------------------------

/// Makes runs take one loop for the life of the object, then restores the previous choice.
class RunCodeChoice {
 public:
  explicit RunCodeChoice(NetStateRunDetail::RunCode code) : previous(NetStateRunDetail::ChooseRunCode(code)) {}
  ~RunCodeChoice() { NetStateRunDetail::ChooseRunCode(previous); }
  RunCodeChoice(const RunCodeChoice&) = delete;
  RunCodeChoice& operator=(const RunCodeChoice&) = delete;

 private:
  NetStateRunDetail::RunCode previous;
};

/// The setting a pose is quantised at: the position's range and both widths.
struct PoseSetting {
  float range;
  uint16_t positionBits, rotationBits;
};

/// Runs of poses with the values quantising treats apart: not numbers, infinities, signed
/// zeros, values past the clamp, rotations that are not of unit length, equal magnitudes (the
/// later component dropped) and a dropped component of -0; at packed and field-by-field widths.
struct EdgePoseRig {
  engine::Engine engine;
  NetScope* scope = nullptr;
  std::vector<NetIdentity*> identities;

  static const std::vector<engine::Vector3>& Positions() {
    static const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    static const std::vector<engine::Vector3> positions = {
        {0.0f, -0.0f, 1.0f}, {nan, 2.0f, -nan}, {inf, -inf, 499.99f}, {1e30f, -1e30f, 1e-40f}, {-500.0f, 500.0f, 250.0f}, {0.001f, -0.001f, 123.4f}};
    return positions;
  }
  static const std::vector<engine::Quaternion>& Rotations() {
    static const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    static const std::vector<engine::Quaternion> rotations = {
        {0.5f, 0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, -0.5f, 0.5f}, {0.0f, 0.0f, 0.0f, -0.0f}, {nan, 0.1f, 0.2f, 0.9f},
        {0.1f, nan, 0.9f, 0.2f},    {inf, 0.0f, 0.0f, 0.0f},    {-inf, 1.0f, 0.0f, 0.0f},  {2.0f, -3.0f, 0.5f, 0.25f},
        {0.0f, -0.8f, 0.6f, 0.0f},  {1e-40f, -1e-40f, 0.0f, -1.0f}, {0.70710678f, 0.0f, -0.70710678f, 0.0f}, {-0.1f, -0.2f, -0.3f, -0.9f},
        // Two largest components of equal magnitude, for every pair of them.
        {0.6f, -0.6f, 0.3f, 0.1f},  {0.1f, 0.6f, -0.6f, 0.3f},  {0.3f, 0.1f, -0.6f, 0.6f},  {-0.6f, 0.1f, 0.3f, 0.6f},
        {0.1f, -0.6f, 0.3f, -0.6f}, {0.6f, 0.3f, -0.6f, 0.1f}};
    return rotations;
  }

  /// Every value three times over, at one setting.
  EdgePoseRig(uint16_t positionBits, uint16_t rotationBits)
      : EdgePoseRig(std::vector<PoseSetting>(std::max(Positions().size(), Rotations().size()) * 3, PoseSetting{500.0f, positionBits, rotationBits})) {}
  /// Pose i at settings[i], the values in turn.
  explicit EdgePoseRig(const std::vector<PoseSetting>& settings) {
    engine::Object& root = engine.CreateObject("level");
    scope = &root.AddComponent<NetScope>();
    scope->netId = 6;
    for (size_t i = 0; i < settings.size(); ++i) {
      engine::Object& o = engine.CreateObject("level/pose" + std::to_string(i + 1), &root);
      auto& id = o.AddComponent<NetIdentity>();
      id.sceneId = static_cast<uint32_t>(i + 1);
      auto& p = o.AddComponent<PoseBehavior>();
      p.position = Positions()[i % Positions().size()];
      p.rotation = Rotations()[i % Rotations().size()];
      p.positionEncoder.range = settings[i].range;
      p.positionEncoder.fullBits = settings[i].positionBits;
      p.rotationEncoder.fullBits = settings[i].rotationBits;
      identities.push_back(&id);
    }
    scope->StartNetwork(true);
  }

  StreamPtr Direct() const { return DirectFrame(identities); }
};

TEST(NetScopeCollect, EachCompiledRunLoopWritesThePerBodyBits) {
  using NetStateRunDetail::RunCode;
  std::vector<std::pair<const char*, RunCode>> codes = {{"baseline loop", RunCode::Baseline}};
  if (NetStateRunDetail::WideRunsSupported()) codes.push_back({"wide loop", RunCode::Wide});
  struct Widths {
    uint16_t position, rotation;
  };
  const std::vector<Widths> widths = {{18, 9}, {1, 1}, {12, 18}, {20, 19}, {18, 12}};
  for (const auto& [codeName, code] : codes) {
    SCOPED_TRACE(codeName);
    RunCodeChoice choice(code);
    ASSERT_EQ(NetStateRunDetail::ChosenRunCode(), code);
    for (const Widths& w : widths) {
      SCOPED_TRACE("widths " + std::to_string(w.position) + "/" + std::to_string(w.rotation));
      EdgePoseRig rig(w.position, w.rotation);
      StreamPtr direct = rig.Direct();
      StreamPtr framed(rig.scope->CollectFullState());
      EXPECT_EQ(Bits(*framed), Bits(*direct));
    }
    {
      // Runs of poses broken by other behaviours.
      Rig poses({Mix::Pose, Mix::Pose, Mix::TaggedPose, Mix::Pose, Mix::WidePose, Mix::Pose, Mix::PoseThenFloat, Mix::Pose});
      StreamPtr direct = poses.Direct();
      StreamPtr framed(poses.scope->CollectFullState());
      EXPECT_EQ(Bits(*framed), Bits(*direct));
    }
    {
      // The game's bodies in every mode, runs broken by other behaviours.
      using M = BodyMix;
      BodyRig bodies(Repeat<BodyMix>({M::World, M::World, M::Local, M::Relative, M::AbsoluteEulerX, M::EulerY, M::EulerZ, M::RotationOnly,
                                      M::PositionOnly, M::Neither, M::Wide, M::WidePast24, M::Tail, M::World, M::Float},
                                     4));
      StreamPtr perBody = bodies.PerBody();
      StreamPtr framed(bodies.scope->CollectFullState());
      EXPECT_EQ(Bits(*framed), Bits(*perBody));
    }
  }
}

TEST(NetScopeCollect, ARunOfPosesAtSeveralSettingsWritesEachPoseAtItsOwn) {
  // A run quantises its poses in batches of one setting: a batch ends when it is full, when a
  // pose of another setting comes (another width, another range, a zero range of the other
  // sign, which divides to the other infinity, or a range that is not a number) and before a
  // pose too wide to pack, which writes itself. Runs of every length around a batch's.
  using Setting = PoseSetting;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Setting> kinds = {{500.0f, 18, 9}, {500.0f, 12, 9}, {250.0f, 18, 9}, {0.0f, 18, 9},  {-0.0f, 18, 9},
                                      {nan, 18, 9},    {500.0f, 18, 17}, {500.0f, 20, 9}, {500.0f, 18, 9}, {-500.0f, 1, 1}};
  std::vector<std::pair<std::string, std::vector<Setting>>> runs;
  for (int length : {1, 7, 8, 9, 16, 17, 41}) runs.push_back({"one setting, " + std::to_string(length), std::vector<Setting>(length, kinds[0])});
  for (size_t every : {1, 3, 8, 9}) {
    std::vector<Setting> settings;
    for (size_t i = 0; i < 60; ++i) settings.push_back(kinds[(i / every) % kinds.size()]);
    runs.push_back({"a new setting every " + std::to_string(every), settings});
  }
  using NetStateRunDetail::RunCode;
  std::vector<std::pair<const char*, RunCode>> codes = {{"baseline loop", RunCode::Baseline}};
  if (NetStateRunDetail::WideRunsSupported()) codes.push_back({"wide loop", RunCode::Wide});
  for (const auto& [codeName, code] : codes) {
    RunCodeChoice choice(code);
    for (const auto& [name, settings] : runs) {
      SCOPED_TRACE(std::string(codeName) + ": " + name);
      EdgePoseRig rig(settings);
      StreamPtr direct = rig.Direct();
      StreamPtr framed(rig.scope->CollectFullState());
      EXPECT_EQ(framed->Position(), direct->Position());
      EXPECT_EQ(Bits(*framed), Bits(*direct));
    }
  }
}

TEST(NetScopeCollect, TheWideRunLoopIsChosenOnlyWhereItRuns) {
  using NetStateRunDetail::RunCode;
  const RunCode wideOrNot = NetStateRunDetail::WideRunsSupported() ? RunCode::Wide : RunCode::Baseline;
  const RunCode previous = NetStateRunDetail::ChooseRunCode(RunCode::Wide);
  EXPECT_EQ(NetStateRunDetail::ChosenRunCode(), wideOrNot);
  EXPECT_EQ(NetStateRunDetail::ChooseRunCode(RunCode::Baseline), wideOrNot);
  EXPECT_EQ(NetStateRunDetail::ChosenRunCode(), RunCode::Baseline);
  NetStateRunDetail::ChooseRunCode(previous);
}

}  // namespace
}  // namespace Multiplayer
