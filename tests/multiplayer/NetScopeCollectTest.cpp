// A scope collects its full state through one frame writer; the frame must hold exactly the bits
// each identity's behaviours write straight to a stream, whichever of them write through the
// writer and whichever only know the stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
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

  /// The frame as each identity writes it straight to a stream.
  StreamPtr Direct() const {
    StreamPtr s(NetStream::AllocStream(0));
    for (NetIdentity* id : identities) id->CollectState(*s);
    return s;
  }
};

std::vector<Mix> Repeat(const std::vector<Mix>& pattern, int times) {
  std::vector<Mix> out;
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
      {"a hundred bodies", Repeat({Mix::Pose}, 100)},
      // Runs of one body type, broken by a derived type, wider fields and other behaviours,
      // and begun by each of them.
      {"broken runs",
       {Mix::Pose, Mix::Pose, Mix::TaggedPose, Mix::Pose, Mix::WidePose, Mix::Pose, Mix::PoseThenFloat, Mix::Pose,
        Mix::Pose, Mix::PositionOnly, Mix::Pose, Mix::Nothing, Mix::Pose}},
      {"runs begun by others", {Mix::TaggedPose, Mix::Pose, Mix::Pose, Mix::WidePose, Mix::Pose, Mix::TaggedPose}},
      {"long runs past the first buffer", Repeat({Mix::Pose, Mix::Pose, Mix::Pose, Mix::Pose, Mix::Pose, Mix::Pose,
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
  Rig rig(Repeat({Mix::FloatThenPose, Mix::PositionOnly}, 20));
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

}  // namespace
}  // namespace Multiplayer
