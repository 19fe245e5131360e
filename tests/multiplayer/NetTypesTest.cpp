// The replication components load from scene files through their setters.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetScene.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetTypes.h"

namespace Multiplayer {
namespace {

// Loads small JSON scenes through SceneFile::Load and checks what the replication components hold
// afterwards. Each test creates an engine and registers the replication types before loading,
// since the scene text refers to components by type name. Results are read from the loaded
// objects, and from the log where a bad or absent value should be reported.
TEST(NetTypes, ScopesAndIdentitiesLoadAndOutOfRangeIdsAreRefused) {
  engine::Log::SetEcho(false);
  engine::Engine engine;
  RegisterReplicationTypes();
  int errors = 0;
  auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) { errors += e.level == engine::LogLevel::Error; });
  auto roots = engine::SceneFile::Load(R"({"objects": [{"name": "Level", "components": [
      {"type": "Multiplayer::NetScope", "fields": {"netId": 3, "AllowSuspendCollect": true}}],
      "children": [{"name": "Door", "components": [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 31}}]},
                   {"name": "Bad", "components": [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1055}}]}]}]})",
                                       "level.json");
  // The callback refers to the local error counter, so it is removed before the first ASSERT,
  // which could leave the test early.
  engine::Log::Unsubscribe(token);
  ASSERT_EQ(roots.size(), 1u);
  auto* scope = roots[0]->GetComponent<NetScope>();
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->netId, 3u);
  EXPECT_TRUE(scope->AllowSuspendCollect());
  EXPECT_TRUE(scope->frames.AllowDiscontinuous) << "set through the property";
  ASSERT_EQ(roots[0]->Children().size(), 2u);
  EXPECT_EQ(roots[0]->Children()[0]->GetComponent<NetIdentity>()->sceneId, 31u);
  // The refused id leaves sceneId at 0, while the object and its component still load.
  EXPECT_EQ(roots[0]->Children()[1]->GetComponent<NetIdentity>()->sceneId, 0u);
  EXPECT_GE(errors, 1);
}

TEST(NetTypes, ALevelScopeMayLeaveOutUnchangedFramesUnlessItsSceneSaysNo) {
  engine::Engine engine;
  RegisterReplicationTypes();
  const struct {
    const char* fields;
    bool allowed;
  } cases[] = {{"{}", true}, {R"({"AllowSuspendCollect": false})", false}, {R"({"AllowSuspendCollect": true})", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    auto roots = engine::SceneFile::Load(std::string(R"({"objects": [{"name": "Level", "components": [{"type": "Multiplayer::NetScene", "fields": )") +
                                             c.fields + "}]}]}",
                                         "level.json");
    ASSERT_EQ(roots.size(), 1u);
    // The scene names a NetScene, yet the lookup asks for NetScope and must find it.
    auto* scope = roots[0]->GetComponent<NetScope>();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->AllowSuspendCollect(), c.allowed);
    // The setting must also reach the frames object, whether it came from the default or from the
    // scene.
    EXPECT_EQ(scope->frames.AllowDiscontinuous, c.allowed);
  }
}

// A respawn event the scene gives, even an empty one, is set; leaving the field out is what a
// respawn reports as missing.
TEST(NetTypes, ABodysRespawnEventIsSetWhenTheSceneGivesIt) {
  engine::Engine engine;
  RegisterReplicationTypes();
  const struct {
    const char* fields;
    bool set;
  } cases[] = {{"{}", false}, {R"({"m_respawnEvent": []})", true}};
  // An empty list and an absent field both carry no event entries, so only the setter having run
  // tells the two cases apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    auto roots = engine::SceneFile::Load(std::string(R"({"objects": [{"name": "Box", "components": [{"type": "engine::RigidBody"}, {"type": "Multiplayer::NetBody", "fields": )") +
                                             c.fields + "}]}]}",
                                         "level.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* body = roots[0]->GetComponent<NetBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->HasRespawnEvent(), c.set);
    // Capture starts after loading, so only messages logged by Respawn can satisfy the check.
    engine::LogCapture log;
    body->Respawn();
    // The error is expected exactly when no event was set; an empty event must respawn without it.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Null respawn event."), !c.set);
  }
}

}  // namespace
}  // namespace Multiplayer
