// The ropes and their helpers as a level file gives them: every field through its setter, the
// rope built on load along its handles.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneTypes.h"
#include "mechanisms/Bendable.h"
#include "mechanisms/MechanismTypes.h"
#include "mechanisms/RopeExtend.h"
#include "mechanisms/SkinnedRope.h"
#include "mechanisms/SlidingAnchor.h"
#include "mechanisms/StringJoint.h"
#include "mechanisms/Tire.h"
#include "mechanisms/UnhookChainOnStretch.h"
#include "multiplayer/NetTypes.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

// A {"object": n} reference names an object's id and {"component": n} a component's id, so 100 is
// the rigid body on Post, shared by Winch as its start body and by Swing's StringJoint. The
// expected numbers in the test are worked out from these positions: A and B lie 6 apart along z,
// which is the path length of both ropes. The test looks objects up by name, so a rename here must
// be repeated there.
const char* kScene = R"({"objects": [
  {"name": "A", "id": 1, "position": [0, 8, 0]},
  {"name": "B", "id": 2, "position": [0, 8, 6]},
  {"name": "Post", "id": 3, "position": [0, 9, 0], "components": [{"type": "engine::RigidBody", "id": 100,
     "fields": {"isKinematic": true}}]},
  {"name": "Winch", "components": [
     {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 4}},
     {"type": "RopeExtend", "fields": {"handles": [{"object": 1}, {"object": 2}], "rigidSegments": 6,
        "fixStart": true, "startBody": {"component": 100}, "segmentMass": 5, "lengthMultiplier": 1.2,
        "radius": 0.05, "meshSegments": 12, "segmentsAround": 5, "targetExtend": 0.2, "extend": 2,
        "compress": 0.25, "freezeLastSegmentRotation": true}}]},
  {"name": "Bar", "components": [
     {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 5}},
     {"type": "Bendable", "fields": {"handles": [{"object": 1}, {"object": 2}], "treshold": 300,
        "bendMultiplier": 0.001}}]},
  {"name": "Hammer", "components": [{"type": "BendableTool", "fields": {"forceMultiplier": 3}}]},
  {"name": "Swing", "id": 6, "position": [2, 6, 0], "components": [{"type": "engine::RigidBody"},
     {"type": "StringJoint", "fields": {"connectedBody": {"component": 100}, "anchor": [0, 0.5, 0],
        "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0, 0], "autoconfigureStringLength": true}},
     {"type": "UnhookChainOnStretch", "fields": {"chainRoot": {"object": 3}, "maxLength": 7}},
     {"type": "SlidingAnchor", "fields": {"anchor": {"object": 3}, "direction": [0, 1, 0]}},
     {"type": "engine::HingeJoint"}, {"type": "Tire"}]}
]})";

// Adds the type registrations on top of the fixture, because the scene text names its components
// by string.
class MechanismScenesTest : public MechanismsFixture {
 protected:
  void SetUp() override {
    // Must run: the base TearDown puts back the figure callback saved here, and without the save
    // it would install an empty one.
    MechanismsFixture::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    Multiplayer::RegisterReplicationTypes();
    RegisterMechanismTypes();
  }
};

TEST_F(MechanismScenesTest, ALevelFileSetsEveryFieldAndBuildsTheRopes) {
  // Created before the load so that errors logged while loading are counted.
  engine::LogCapture log;
  // No engine step follows, so whatever the checks below find was set or built by the load itself.
  engine::SceneFile::Load(kScene, "climb-test.json");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  auto* winch = engine.FindObject("Winch")->GetComponent<RopeExtend>();
  ASSERT_NE(winch, nullptr);
  EXPECT_EQ(winch->BoneCount(), 6);
  // Path length 6 times lengthMultiplier 1.2 is 7.2, shared by 6 segments: 1.2 each.
  EXPECT_FLOAT_EQ(winch->boneLen, 6.0f * 1.2f / 6.0f);
  EXPECT_TRUE(winch->fixStart);
  EXPECT_EQ(winch->startBody.Get(), engine.FindObject("Post")->GetComponent<engine::RigidBody>());
  EXPECT_FLOAT_EQ(winch->segmentMass, 5.0f);
  EXPECT_FLOAT_EQ(winch->radius, 0.05f);
  // Five vertices around (segmentsAround) times 15, which is three more than the 12 meshSegments.
  EXPECT_EQ(winch->meshVerts.size(), static_cast<size_t>(5 * 15));
  EXPECT_FLOAT_EQ(winch->targetExtend, 0.2f);
  // The limits scale the rest length of 1.2: extend 2 gives 2.4, and compress 0.25 gives 0.3
  // below.
  EXPECT_FLOAT_EQ(winch->maxBoneLen, 1.2f * 2.0f);
  EXPECT_FLOAT_EQ(winch->minBoneLen, 1.2f * 0.25f);
  EXPECT_TRUE(winch->freezeLastSegmentRotation);
  auto* bar = engine.FindObject("Bar")->GetComponent<Bendable>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->treshold, 300.0f);
  EXPECT_FLOAT_EQ(bar->bendMultiplier, 0.001f);
  // The scene gives Bar no rigidSegments, so this count comes from the component, not the file.
  EXPECT_EQ(bar->BoneCount(), 10);
  EXPECT_FLOAT_EQ(engine.FindObject("Hammer")->GetComponent<BendableTool>()->forceMultiplier, 3.0f);
  engine::Object& swing = *engine.FindObject("Swing");
  auto* string = swing.GetComponent<StringJoint>();
  ASSERT_NE(string->Joint(), nullptr);
  // The anchor (0, 0.5, 0) on Swing at (2, 6, 0) lies at (2, 6.5, 0) and Post at (0, 9, 0), so the
  // automatic length is the root of 4 + 6.25, about 3.2.
  EXPECT_NEAR(string->stringLength, Vector3::Distance(Vector3(2, 6.5f, 0), Vector3(0, 9, 0)), 1e-4f);
  EXPECT_FLOAT_EQ(swing.GetComponent<UnhookChainOnStretch>()->maxLength, 7.0f);
  EXPECT_EQ(swing.GetComponent<UnhookChainOnStretch>()->chainRoot.Get(), engine.FindObject("Post"));
  EXPECT_EQ(swing.GetComponent<SlidingAnchor>()->direction, Vector3(0, 1, 0));
  // The scene sets no field on Tire, so its joint is resolved during the load.
  EXPECT_NE(swing.GetComponent<Tire>()->joint.Get(), nullptr);
}

}  // namespace
}  // namespace mechanisms_test
