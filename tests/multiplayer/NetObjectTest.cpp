// The test object's delta of one transform: the changed flag, relative and absolute position
// deltas, the rotation delta and the full state, against a reference or none.
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetObject.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

struct Pose {
  Vector3 pos;
  Quaternion rot;
};

// The full state of a pose, as a reference stream.
StreamPtr FullOf(const Pose& p) {
  // Position comes first and rotation second, at the same widths as the full state the delta code
  // works with. The rewind lets a reader start at the first bit.
  StreamPtr s = Fresh();
  NetVector3::Quantize(p.pos, NetObject::posRange, NetObject::posfull).Write(*s);
  NetQuaternion::Quantize(p.rot, NetObject::rotfull).Write(*s);
  s->Seek(0);
  return s;
}

}  // namespace

TEST(NetObject, DeltasAgainstAReferenceRebuildTheFullState) {
  engine::Engine engine;
  NetObject& obj = engine.CreateObject("obj").AddComponent<NetObject>();
  const Quaternion turned = Quaternion::Euler(Vector3(0, 40, 0));
  const Pose start{Vector3(1, 2, 3), turned};
  // One step of 18 bits over 500 is 500 / 131072 units.
  const float step = 500.0f / 131072.0f;

  struct Case {
    const char* name;
    std::optional<Pose> reference;
    Pose now;
    bool changed;
    bool posRelative;
    int bits;  // of the delta, flag included; -1: not checked
  };
  // The limit for a relative position lies between 255 and 257 steps. A turn alone still sends a
  // relative position, since its difference is zero. With no reference the delta is taken from the
  // origin unturned, so that pose costs one bit and (-120, 4, 60) goes absolute.
  const Case cases[] = {
      {"unchanged", start, start, false, false, 1},
      {"no reference, at the origin unturned", std::nullopt, Pose{Vector3(0, 0, 0), Quaternion(0, 0, 0, 1)}, false, false, 1},
      {"moved a little", start, Pose{start.pos + Vector3(3 * step, 0, -2 * step), turned}, true, true, -1},
      {"moved 255 steps", start, Pose{start.pos + Vector3(255 * step, 0, 0), turned}, true, true, -1},
      {"moved 257 steps", start, Pose{start.pos + Vector3(257 * step, 0, 0), turned}, true, false, -1},
      {"turned only", start, Pose{start.pos, Quaternion::Euler(Vector3(0, 45, 0))}, true, true, -1},
      {"no reference, somewhere", std::nullopt, Pose{Vector3(-120, 4, 60), turned}, true, false, -1},
  };
  for (const Case& c : cases) {
    obj.GetTransform().SetLocalPosition(c.now.pos);
    obj.GetTransform().SetLocalRotation(c.now.rot);
    StreamPtr delta = Fresh(), full = Fresh(), rebuilt = Fresh();
    StreamPtr ref = c.reference ? FullOf(*c.reference) : nullptr;
    obj.WriteDelta(*delta, ref.get(), *full);
    const int written = delta->Position();
    if (c.bits >= 0) {
      EXPECT_EQ(delta->Position(), c.bits) << c.name;
    }
    // 54 bits of position, 2 naming the dropped component and 27 for the three kept make 83. The
    // full state is written even when nothing changed.
    EXPECT_EQ(full->Position(), 3 * 18 + 2 + 3 * 9) << c.name;
    delta->Seek(0);
    EXPECT_EQ(delta->ReadBool(), c.changed) << c.name;
    // An unchanged delta ends after its first bit, so there is no second flag to read.
    if (c.changed) {
      EXPECT_EQ(delta->ReadBool(), c.posRelative) << c.name;
    }
    delta->Seek(0);
    // The reader gets its own copy, rewound to the start, because WriteDelta has already been
    // given the first one.
    StreamPtr ref2 = c.reference ? FullOf(*c.reference) : nullptr;
    NetObject::ReadDelta(*delta, ref2.get(), *rebuilt);
    EXPECT_EQ(Bits(*rebuilt), Bits(*full)) << c.name;
    EXPECT_EQ(delta->Position(), written) << c.name;  // the reader takes exactly what was written
    // The rebuilt full state, applied, is the pose the writer kept.
    NetObject& other = engine.CreateObject("other").AddComponent<NetObject>();
    rebuilt->Seek(0);
    other.ApplySnapshot(*rebuilt);
    ExpectNear(other.GetTransform().LocalPosition(), obj.netPos, 1e-4f);
    // The tolerance is wider than against netPos because the applied position is quantised and may
    // differ from the real one by part of a step.
    ExpectNear(other.GetTransform().LocalPosition(), c.now.pos, step);
    ExpectNear(other.netRot, obj.netRot, 1e-5f);
  }
}

TEST(NetObject, ResetGoesBackToTheBuiltPose) {
  engine::Engine engine;
  engine::Object& o = engine.CreateObject("obj");
  // The pose has to be set before AddComponent: ResetPose returns to the pose the component was
  // added at, here (4, 5, 6) unturned.
  o.GetTransform().SetLocalPosition(Vector3(4, 5, 6));
  NetObject& obj = o.AddComponent<NetObject>();
  o.GetTransform().SetLocalPosition(Vector3(0, 0, 0));
  o.GetTransform().SetLocalRotation(Quaternion::Euler(Vector3(10, 0, 0)));
  obj.ResetPose();
  ExpectNear(o.GetTransform().LocalPosition(), Vector3(4, 5, 6), 1e-6f);
  ExpectNear(o.GetTransform().LocalRotation(), Quaternion::identity(), 1e-6f);
}
