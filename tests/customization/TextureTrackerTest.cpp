// Shared textures and their owners: the last owner to leave runs the clean-up once, destroyed
// owners stop counting, and records of textures destroyed elsewhere are swept on any removal.
#include <gtest/gtest.h>

#include "customization/TextureTracker.h"
#include "engine/scene/Engine.h"

namespace {

TEST(TextureTracker, CleansUpOnceWhenTheLastOwnerLeaves) {
  engine::Engine engine;
  TextureTracker tracker;
  engine::Object& a = engine.CreateObject("A");
  engine::Object& b = engine.CreateObject("B");
  auto tex = engine::Texture2D::Create(2, 2);
  int cleanups = 0;
  auto count = [&cleanups](const std::shared_ptr<engine::Texture>&) { ++cleanups; };
  tracker.AddMapping(&a, tex, count);
  tracker.AddMapping(&b, tex, [](const std::shared_ptr<engine::Texture>&) { FAIL() << "second clean-up kept"; });
  tracker.AddMapping(&b, tex, count);  // already an owner
  tracker.AddMapping(&a, nullptr, count);
  EXPECT_EQ(tracker.GetNumOwners(tex), 2);
  EXPECT_EQ(tracker.GetNumOwners(nullptr), 0);
  tracker.RemoveMapping(&a, tex);
  EXPECT_EQ(tracker.GetNumOwners(tex), 1);
  EXPECT_EQ(cleanups, 0);
  tracker.RemoveMapping(&b, tex);
  EXPECT_EQ(tracker.GetNumOwners(tex), 0);
  EXPECT_EQ(cleanups, 1);
  tracker.RemoveMapping(&b, tex);  // untracked now
  EXPECT_EQ(cleanups, 1);
}

TEST(TextureTracker, DestroyedOwnersAndResourcesAreSwept) {
  engine::Engine engine;
  TextureTracker tracker;
  engine::Object& a = engine.CreateObject("A");
  engine::Object& gone = engine.CreateObject("Gone");
  auto shared = engine::Texture2D::Create(2, 2);
  auto dead = engine::Texture2D::Create(2, 2);
  tracker.AddMapping(&a, shared, TextureTracker::UnloadAsset);
  tracker.AddMapping(&gone, shared, TextureTracker::UnloadAsset);
  int deadCleanups = 0;
  tracker.AddMapping(&a, dead, [&deadCleanups](const std::shared_ptr<engine::Texture>& t) {
    EXPECT_TRUE(t->IsDestroyed());
    ++deadCleanups;
  });
  engine.DestroyImmediate(gone);
  dead->Destroy();
  // Removing a texture nobody tracks still drops the record of the destroyed one.
  tracker.RemoveMapping(&a, nullptr);
  EXPECT_EQ(deadCleanups, 1);
  EXPECT_EQ(tracker.GetNumOwners(dead), 0);
  EXPECT_EQ(tracker.GetNumOwners(shared), 2);  // the dead owner counts until a removal prunes it
  tracker.RemoveMapping(&a, shared);            // a and the destroyed owner leave together
  EXPECT_TRUE(shared->IsDestroyed());           // UnloadAsset ran
  EXPECT_EQ(tracker.GetNumOwners(shared), 0);

  auto kept = engine::Texture2D::Create(2, 2);
  tracker.AddMapping(&a, kept, TextureTracker::DontUnloadAsset);
  tracker.RemoveMapping(&a, kept);
  EXPECT_FALSE(kept->IsDestroyed());
}

TEST(TextureTracker, RecordHelpersPruneDestroyedOwners) {
  engine::Engine engine;
  engine::Object& a = engine.CreateObject("A");
  engine::Object& b = engine.CreateObject("B");
  TextureTracker::TrackedResource r;
  r.AddOwner(&a);
  r.AddOwner(&a);
  r.AddOwner(&b);
  r.AddOwner(nullptr);
  EXPECT_EQ(r.owners.size(), 2u);
  engine.DestroyImmediate(b);
  EXPECT_EQ(r.Prune(), 1);
  EXPECT_EQ(r.RemoveOwner(&a), 0);
}

}  // namespace
