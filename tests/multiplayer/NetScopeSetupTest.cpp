// Scope registry and population, the master role, and collection while suspended.
#include <gtest/gtest.h>

#include "multiplayer/NetGame.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/FakePeerLink.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

namespace Multiplayer {
namespace {

using TestUtil::FloatBehavior;
using TestUtil::ReadDeltaHeader;
using TestUtil::RecordingLink;
using TestUtil::ScopeRig;

TEST(NetScopeRegistry, AllIsOrderedByNetIdAndFindTakesTheFirst) {
  engine::Engine engine;
  std::vector<NetScope*> made;
  for (uint32_t id : {5u, 2u, 5u, 9u}) {
    engine::Object& o = engine.CreateObject("s" + std::to_string(made.size()));
    o.SetActive(false);
    auto& s = o.AddComponent<NetScope>();
    s.netId = id;
    o.SetActive(true);
    made.push_back(&s);
  }
  EXPECT_EQ(NetScope::all, (std::vector<NetScope*>{made[1], made[0], made[2], made[3]}));
  EXPECT_EQ(NetScope::Find(5), made[0]);
  EXPECT_EQ(NetScope::Find(7), nullptr);
  made[0]->GetObject().SetActive(false);
  EXPECT_EQ(NetScope::Find(5), made[2]);
}

TEST(NetScopeRegistry, PopulateTakesIdentitiesWhoseNearestScopeIsThisOneInSceneIdOrder) {
  engine::Engine engine;
  engine::Object& root = engine.CreateObject("level");
  auto& level = root.AddComponent<NetScope>();
  auto add = [&](engine::Object& parent, uint32_t sceneId, bool active) -> NetIdentity& {
    engine::Object& o = engine.CreateObject("id" + std::to_string(sceneId), &parent);
    auto& id = o.AddComponent<NetIdentity>();
    id.sceneId = sceneId;
    o.AddComponent<FloatBehavior>();
    o.SetActive(active);
    return id;
  };
  NetIdentity& i3 = add(root, 3, true);
  NetIdentity& i1 = add(root, 1, false);  // inactive ones replicate too
  engine::Object& inner = engine.CreateObject("piece", &root);
  auto& piece = inner.AddComponent<NetScope>();
  NetIdentity& p7 = add(inner, 7, true);
  NetIdentity& i2 = add(root, 2, true);
  level.Populate();
  piece.Populate();
  EXPECT_EQ(level.list, (std::vector<NetIdentity*>{&i1, &i2, &i3}));
  EXPECT_EQ(piece.list, (std::vector<NetIdentity*>{&p7}));
  EXPECT_EQ(level.map.count(7), 0u);
  EXPECT_EQ(i1.scope.Get(), &level);
  EXPECT_EQ(p7.FindScope(), &piece);
  level.RemoveIdentity(i2);
  EXPECT_EQ(level.list, (std::vector<NetIdentity*>{&i1, &i3}));
  EXPECT_EQ(level.map.count(2), 0u);
}

class CollectRole : public ::testing::Test {
 protected:
  engine::Engine engine;
  ScopeRig rig{engine, "level", 3, 1};
  std::vector<std::string> calls;
  TestUtil::RecordingServer server;
  RecordingLink& client = server.client;

  void SetUp() override {
    rig.scope->StartNetwork(true);
    rig.floats[0]->calls = &calls;
  }
};

TEST_F(CollectRole, TheMasterRoleIsToldOnlyWhenItChanges) {
  rig.scope->CollectFrame(1, 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "F.Master"), 0) << "already told at start";
  NetGame::isServer = false;
  NetGame::isClient = true;
  rig.scope->CollectFrame(2, 2);
  rig.scope->CollectFrame(3, 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "F.Slave"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "F.Collect"), 1) << "a client collects nothing";
}

TEST_F(CollectRole, ASuspendedScopeTakesNoSnapshotAndSendsNothingToAClientThatHasItsFrame) {
  rig.scope->SetAllowSuspendCollect(true);
  EXPECT_TRUE(rig.scope->frames.AllowDiscontinuous);
  rig.scope->CollectFrame(1, 1);
  TestUtil::StreamPtr ack = TestUtil::Fresh();
  ack->WriteFrameId(1, 1);
  ack->Seek(0);
  rig.scope->OnReceiveAck(client, *ack, 1);
  rig.scope->SetSuspendCollect(true);
  calls.clear();
  client.sent.clear();
  rig.scope->CollectFrame(2, 2);
  EXPECT_TRUE(calls.empty()) << "no snapshot";
  EXPECT_TRUE(client.sent.empty()) << "the client has the newest frame";
  rig.scope->SnapshotCollect = true;
  rig.scope->CollectFrame(3, 3);
  EXPECT_EQ(calls.front(), "F.Collect") << "a one-shot snapshot";
  EXPECT_FALSE(rig.scope->SnapshotCollect);
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(ReadDeltaHeader(client.sent[0]).base, 1);
  EXPECT_EQ(ReadDeltaHeader(client.sent[0]).frame, 3);
}

}  // namespace
}  // namespace Multiplayer
