/*
 * Builds the slabs and their scopes once, then runs the fall from the lowest and highest member
 * figures. Each frame the host hides slabs behind the group, shows slabs ahead, steers them and
 * advances the state; UpdateFromState then turns the state into camera, drag and ending on
 * whichever peer runs it. Clients take the state from ApplyReplicated instead of deciding it.
 * ParseContent has to come before the door is placed, because it works out startupDoorY.
 */
#include "levels/CreditsExperience.h"

#include <stdexcept>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/MenuCameraEffects.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "core/MenuStates.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneFile.h"
#include "levels/CreditsBlock.h"
#include "levels/CreditsBlockBucket.h"
#include "levels/CreditsBucketPacking.h"
#include "levels/CreditsFadeOutAndEnd.h"
#include "levels/CreditsGround.h"
#include "levels/CreditsHooks.h"
#include "levels/CreditsText.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

namespace FloppetAPI {

using Multiplayer::NetStream;

namespace {
constexpr float kGroupPull = 40;
constexpr float kGroupSlack = 1;
constexpr float kRejoinHeight = 2;
constexpr float kRespawnSpeed = 0.1f;
constexpr const char* kStateNames[] = {"Falling", "NearGround", "Ground", "FadeOut"};

bool IsHost() { return !Multiplayer::NetGame::isClient; }
bool ReplayPlaying() { return Multiplayer::NetReplaySeam::isPlaying; }

engine::Vector3 PositionOf(const Floppet& f) { return f.GetObject().GetTransform().Position(); }

engine::RigidBody* BallOf(const Floppet& f) { return f.ragdoll ? f.ragdoll->partBall.rigidbody.Get() : nullptr; }
engine::RigidBody* ChestOf(const Floppet& f) { return f.ragdoll ? f.ragdoll->partChest.rigidbody.Get() : nullptr; }

CreditsFigurePose PoseOf(const Floppet& f) {
  return {PositionOf(f), f.controls ? f.controls->targetYawAngle : 0.0f};
}

// A copy of a template object under `parent`, placed as the template is in its parent.
engine::Object* CopyUnder(engine::Object& original, engine::Object& parent) {
  // The template is written out as scene data and loaded back under the parent. An empty result
  // gives null, and ParseContent then makes a plain object instead.
  const std::vector<engine::Object*> made = engine::SceneFile::Load(engine::SceneFile::Save({&original}), "CreditsBlock", &parent);
  return made.empty() ? nullptr : made.front();
}
}  // namespace

bool CreditsExperience::IsMember(const Floppet& f) const {
  for (const auto& m : floppetsInLevel)
    if (m.Get() == &f) return true;
  return false;
}

// ---- Building -------------------------------------------------------------------------------

void CreditsExperience::ParseContent() {
  // StartNetwork and OnBuilt both call this, so whichever comes first does the work; a second pass
  // would add every slab again.
  if (parsed) return;
  parsed = true;
  if (ctext) ctext->InitData();
  if (content.empty() && !ActiveContent.empty()) {
    if (auto text = engine::Resources::LoadText(ActiveContent)) content = *text;
    else engine::Log::Error("Credits text not found: " + ActiveContent, GetObject().Name());
  }
  float y = 0;
  for (const std::string& text : SplitCreditsText(content)) {
    engine::Object* o = nullptr;
    if (ctext && ctext->blockPrefab) o = CopyUnder(ctext->blockPrefab->GetObject(), GetObject());
    if (!o) o = &engine::Engine::Instance().CreateObject("CrBlock", &GetObject());
    CreditsBlock* block = o->GetComponent<CreditsBlock>();
    if (!block) block = &o->AddComponent<CreditsBlock>();
    o->GetTransform().SetPosition({0, y, 0});
    block->Initialize(y, text, ctext.Get());
    blocks.emplace_back(block);
    // Numbers start at 1 and follow paragraph order, so peers with the same text give the same
    // slab the same scene id.
    const int number = static_cast<int>(blocks.size());
    auto& id = o->GetComponent<Multiplayer::NetIdentity>() ? *o->GetComponent<Multiplayer::NetIdentity>()
                                                            : o->AddComponent<Multiplayer::NetIdentity>();
    id.SetSceneId(number);
    block->blockId = &id;
    o->SetName("CrBlock" + std::to_string(number));
    y -= blockSpacing;
  }
  // With the default spacing of 20 and three paragraphs, the slabs stand at 0, -20 and -40, y ends
  // at -60 and the door goes to -160, 120 below the last slab.
  startupDoorY = y - showAhead;
  topY = 0;
  PackBuckets();
  CheckScopes();
}

void CreditsExperience::PackBuckets() {
  buckets.clear();
  std::vector<int> bits;
  bits.reserve(blocks.size());
  for (const auto& b : blocks) bits.push_back(b->bitsRequired);
  std::vector<CreditsBucketPlan> plans;
  // The container size is in bytes and the packer counts bits, hence the factor of 8.
  const int capacity = 8 * Multiplayer::NetHost::CalcMaxPossibleSizeForContainerContentsTier0();
  bool complete = true;
  // The plans are declared outside the try because those made before a throw are still turned into
  // scopes below; blocks in none of them keep a null bucket.
  try {
    PackCreditsBuckets(bits, capacity, &Multiplayer::NetScope::CalculateDeltaPrefixSize, plans, [&](int block, int need) {
      engine::Log::Error("Credits block " + std::to_string(block + 1) + " needs " + std::to_string(need) +
                             " bits, more than one container holds: shorten its paragraph",
                         GetObject().Name());
    });
  } catch (const std::runtime_error& e) {
    // The level still plays without the blocks that found no scope; nobody crashes over it.
    engine::Log::Error(e.what(), GetObject().Name());
    complete = false;
  }
  for (const CreditsBucketPlan& plan : plans) {
    auto bucket = std::make_unique<CreditsBlockBucket>();
    engine::Object& go = engine::Engine::Instance().CreateObject("LettersScope" + std::to_string(plan.netId), &GetObject());
    auto& scope = go.AddComponent<Multiplayer::NetScope>();
    // The scope stays disabled until its net id and suspend setting are in place, so it is never
    // enabled with a default id.
    scope.SetEnabled(false);
    scope.SetNetId(static_cast<int>(plan.netId));
    scope.SetAllowSuspendCollect(true);
    scope.SetEnabled(true);
    bucket->scope = &scope;
    bucket->go = &go;
    bucket->bitsLeft = plan.bitsLeft;
    for (int i : plan.blocks) {
      CreditsBlock& b = *blocks[static_cast<size_t>(i)];
      b.GetObject().SetParent(&go, true);
      // A raw pointer is enough here: the bucket lives on the heap behind a unique_ptr, so its
      // address holds when the buckets vector grows or the pointer is moved into it.
      b.bucket = bucket.get();
      bucket->blocks.emplace_back(&b);
    }
    buckets.push_back(std::move(bucket));
  }
  // Scopes start in a second pass, once every planned block hangs under its scope. If the ids ran
  // out, none of them is started here.
  if (!complete) return;
  for (auto& b : buckets)
    if (b->scope) b->scope->StartNetwork(true);
}

void CreditsExperience::CheckScopes() {
  for (auto& b : buckets) b->Check();
}

void CreditsExperience::OnBuilt() {
  ParseContent();
  if (CreditsHooks::foldNetHash) CreditsHooks::foldNetHash(GetObject(), ContentHash);
  ContentHash = 0;
  if (CreditsHooks::spawnPoint) spawn = CreditsHooks::spawnPoint(GetObject());
  if (spawn) spawn->GetTransform().SetPosition({0, topY + spawnAbove, 0});
  ReinitDoor(true);
  // Remembered because PhysicsStep drags the spawn point along with the lowest figure; PreRespawn
  // uses this copy to put it back at the top.
  if (spawn) originalSpawn = spawn->GetTransform().Position();
  if (CreditsHooks::setPreRespawn)
    CreditsHooks::setPreRespawn(GetObject(), [this](int cp, bool starting) { PreRespawn(cp, starting); });
}

namespace {
engine::Routine FirstFrame(CreditsExperience& e) {
  co_await engine::Seconds(0.1f);
  // Until this flag is set SetCloudState does nothing. If the credits ended or the object was
  // destroyed during the wait, it stays off.
  if (!e.hasFinishedCredits) e.canSetClounds = true;
}
}  // namespace

void CreditsExperience::OnFirstFrame() {
  canSetClounds = false;
  StartingPlaces(true);
  UpdateFromState();
  StartRoutine(FirstFrame(*this));
}

void CreditsExperience::OnDestroyed() {
  if (Multiplayer::NetGame::isClient) SubtitleManager::ClearProgress();
  ClearDrag();
  // This must come before canSetClounds is cleared, since SetCloudState returns early without that
  // flag.
  SetCloudState(false);
  canSetClounds = false;
  hasFinishedCredits = true;
}

// ---- Places and drag --------------------------------------------------------------------------

void CreditsExperience::StartingPlaces(bool initDoor) {
  skipDrag = false;
  state = State::Falling;
  snapAlign = true;
  currentDrag = kFallingDrag;
  // Every figure present at the start is a member whatever its height; the height test in Tick is
  // for those that come later.
  floppetsInLevel.clear();
  for (const auto& f : Floppet::all) {
    if (!f) continue;
    f->SetDrag(kFallingDrag, true);
    floppetsInLevel.push_back(f);
  }
  // Matches the falling drag just applied, so the next UpdateFromState sees no change and does not
  // put the figures into the spawning state.
  lastDrag = true;
  hasFinishedCredits = false;
  ReinitDoor(initDoor);
}

void CreditsExperience::ReinitDoor(bool init) {
  // A client places the door only when init is set, at build time and on the first frame. It
  // leaves the slabs alone below, because their places come with the replicated block state.
  if ((IsHost() || init) && startupDoor)
    startupDoor->GetTransform().SetPositionAndRotation({0, startupDoorY, 0}, engine::Quaternion::identity());
  if (!IsHost()) return;
  for (const auto& b : blocks)
    if (b) b->GetObject().GetTransform().SetPositionAndRotation({0, b->lineY, 0}, engine::Quaternion::identity());
}

void CreditsExperience::ClearDrag() {
  // Set first and left on, so neither Tick nor UpdateFromState puts the drag back; StartingPlaces
  // clears it.
  skipDrag = true;
  for (const auto& f : Floppet::all)
    if (f) f->ResetDrag();
}

void CreditsExperience::SetCloudState(bool newState) {
  // The game has no cloud layer yet; the flag keeps the doubling from being applied twice once
  // it has one.
  if (!canSetClounds || newState == cloudsFiddled) return;
  cloudsFiddled = newState;
}

// ---- The frame ----------------------------------------------------------------------------------

CreditsExperience::Group CreditsExperience::AnalyzeFloppets() const {
  Group g;
  int n = 0;
  for (const auto& ref : Floppet::all) {
    Floppet* f = ref.Get();
    if (!f || !IsMember(*f)) continue;
    const engine::Vector3 p = PositionOf(*f);
    // The first member sets both low and high, so they are null together, and a caller that has
    // checked one may use the other.
    if (!g.low || p.y < PositionOf(*g.low).y) g.low = f;
    if (!g.high || p.y > PositionOf(*g.high).y) g.high = f;
    g.center += p;
    if (engine::RigidBody* ball = BallOf(*f)) g.avgSpeed += ball->Velocity();
    ++n;
  }
  if (n > 0) {
    g.center *= 1.0f / static_cast<float>(n);
    g.avgSpeed *= 1.0f / static_cast<float>(n);
  }
  return g;
}

void CreditsExperience::Tick() {
  if (hasFinishedCredits || ReplayPlaying()) return;
  const Group g = AnalyzeFloppets();
  for (const auto& ref : Floppet::all) {
    Floppet* f = ref.Get();
    if (!f) continue;
    // With the highest member at -300 and showBehind 100, a newcomer at -150 waits and one at -210
    // joins. With no members yet, the newcomer joins at once. The group was measured before this
    // loop, so a newcomer counts in it from the next frame.
    if (!IsMember(*f)) {
      // A figure that comes into play far above the group waits until it is near enough.
      if (g.high && PositionOf(*f).y >= PositionOf(*g.high).y + showBehind) continue;
      floppetsInLevel.emplace_back(f);
    }
    if (!skipDrag) f->SetDrag(currentDrag, true);
  }
  if (IsHost() && g.high) {
    Despawn(PositionOf(*g.high));
    if (state == State::Falling) Spawn(PositionOf(*g.low), PositionOf(*g.high));
    // Steering follows Spawn, so a slab shown in this frame is already steered before the frame
    // ends.
    Align(*g.low, *g.high);
  }
  if (IsHost() && g.low) {
    const State before = state;
    state = AdvanceCreditsState(state, PositionOf(*g.low).y - startupDoorY, g.low->onGround);
    if (state != before) engine::Log::Info(std::string("[Credits] ") + kStateNames[static_cast<int>(state)], GetObject().Name());
  }
  UpdateFromState();
  // Runs after all showing and hiding, so a paused scope resumes in the same frame as one of its
  // slabs appears.
  if (IsHost()) CheckScopes();
}

void CreditsExperience::PhysicsStep() {
  if (!IsHost() || ReplayPlaying()) return;
  const Group g = AnalyzeFloppets();
  if (!g.low || state == State::Ground || state == State::FadeOut) return;
  // Goes over all figures, not just members, so one still waiting far above is drawn towards the
  // group too.
  for (const auto& ref : Floppet::all) {
    Floppet* f = ref.Get();
    if (!f) continue;
    const engine::Vector3 offset = g.center - PositionOf(*f);
    if (offset.Magnitude() <= kGroupSlack) continue;
    engine::RigidBody* ball = BallOf(*f);
    const engine::Vector3 dv = g.avgSpeed - (ball ? ball->Velocity() : engine::Vector3::zero());
    // A spring towards the centre plus damping towards the mean velocity. A figure 3 m above the
    // centre and falling 1 m/s slower than the mean has offset -3 and dv -1 on y, so the force
    // asked for is -120 - 40 = -160.
    if (engine::RigidBody* chest = ChestOf(*f)) SafeForces::SafeAddForce(*chest, offset * kGroupPull + dv * kGroupPull);
  }
  const engine::Vector3 lowPos = PositionOf(*g.low);
  // Keeps the spawn point with the group during the fall, but stops moving it within 2 m of the
  // door's height or once the lowest figure is on the ground.
  if (spawn && lowPos.y - startupDoorY > kRejoinHeight && !g.low->onGround) spawn->GetTransform().SetPosition(lowPos);
}

void CreditsExperience::Spawn(const engine::Vector3& lowPos, const engine::Vector3& highPos) {
  for (const auto& b : blocks) {
    if (!b || b->isSpawned) continue;
    // Both limits are exclusive. With low at -50 and high at -30 the window is -150 to 70, which
    // takes slabs from -140 up to 0. The upper limit equals the one in Despawn, so a slab hidden
    // for its height is not shown again in the same frame.
    if (lowPos.y - showAhead < b->lineY && b->lineY < highPos.y + showBehind) b->SpawnLetters({lowPos.x, b->lineY, lowPos.z});
  }
}

void CreditsExperience::Despawn(const engine::Vector3& highPos) {
  const float v = highPos.y + showBehind;
  // Despawn removes only the letters above v. A slab with letters left below stays shown and is
  // tried again on the next frame.
  for (const auto& b : blocks)
    if (b && b->isSpawned && b->lineY > v) b->Despawn(v);
}

void CreditsExperience::AlignTransform(engine::Transform& t, Floppet& low, Floppet& high, bool snap) {
  engine::Vector3 pos = t.Position();
  engine::Quaternion rot = t.Rotation();
  // The position and rotation are local copies that AlignCredits adjusts; the transform is written
  // only when it returns true.
  if (AlignCredits(pos, rot, PoseOf(low), PoseOf(high), snap, showAhead)) t.SetPositionAndRotation(pos, rot);
}

void CreditsExperience::Align(Floppet& low, Floppet& high) {
  for (const auto& b : blocks)
    if (b) AlignTransform(b->GetObject().GetTransform(), low, high, snapAlign);
  if (startupDoor) AlignTransform(startupDoor->GetTransform(), low, high, snapAlign);
  // Cleared only after the door, so one snap covers all the slabs and the door together.
  snapAlign = false;
}

void CreditsExperience::UpdateFromState() {
  const bool falling = state == State::Falling || state == State::NearGround;
  if (MenuCameraEffects* fx = MenuCameraEffects::instance) {
    const bool noMenu = MenuStates::state == MenuSystemState::Inactive;
    // Tested on every call, not just when the state changes, because the fade may have to wait for
    // a menu to close or a running transition to finish.
    if (!falling && fx->creditsAdjust != 0 && !fx->CreditsAdjustInTransition() && noMenu) MenuCameraEffects::FadeOut(1.5f);
    if (falling && fx->creditsAdjust == 0 && noMenu) MenuCameraEffects::FadeInCredits();
  }
  SetCloudState(falling);
  if (!skipDrag) {
    // NearGround still counts as falling for the camera and clouds but not for drag, so drag drops
    // from 0.4 to 0.05 before the figures land.
    const bool fallingDrag = state == State::Falling;
    if (fallingDrag != lastDrag) {
      lastDrag = fallingDrag;
      currentDrag = fallingDrag ? kFallingDrag : kLandingDrag;
      for (const auto& ref : Floppet::all) {
        Floppet* f = ref.Get();
        if (!f) continue;
        if (IsMember(*f)) f->SetDrag(currentDrag, true);
        // Every figure lands afresh: the spawning state lets it settle without a knock-out.
        f->state = FloppetState::Spawning;
      }
    }
  }
  const bool ending = state == State::FadeOut;
  // Acts only on a change: entering FadeOut starts the ending once, and leaving it, as a reset to
  // Falling does, cancels it.
  if (fadeRunning != ending) {
    fadeRunning = ending;
    if (ending) {
      CreditsFadeOutAndEnd::Trigger(&GetObject(), [this] { AboutToQuit(); });
    } else if (auto* fade = GetObject().GetComponent<CreditsFadeOutAndEnd>()) {
      fade->Cancel();
    }
  }
}

void CreditsExperience::AboutToQuit() {
  if (CreditsHooks::lockRespawn) CreditsHooks::lockRespawn(GetObject());
  ClearDrag();
  // Makes Tick return at once, so nothing shows or steers the slabs or sets drag again while the
  // level closes.
  hasFinishedCredits = true;
  if (startupDoor) startupDoor->SetActive(false);
  for (const auto& b : blocks)
    if (b) b->GetObject().SetActive(false);
}

void CreditsExperience::PreRespawn(int checkpoint, bool startingLevel) {
  // For any other checkpoint the spawn point stays where PhysicsStep last left it, near the group.
  if ((checkpoint == -1 || startingLevel) && spawn) spawn->GetTransform().SetPosition(originalSpawn);
  for (const auto& f : Floppet::all)
    if (f) f->ControlVelocity(kRespawnSpeed, false);
}

void CreditsExperience::ResetState(int checkpoint) {
  if (checkpoint != 0) return;
  StartingPlaces(false);
  if (IsHost()) {
    for (const auto& b : blocks)
      if (b) b->DespawnAll();
    // Checked after the slabs are hidden, so active scopes move to Pausing right away.
    CheckScopes();
  }
  // StartingPlaces has already set Falling, so this call also cancels a fade that was under way.
  UpdateFromState();
}

// ---- Replicated state ------------------------------------------------------------------------

bool CreditsExperience::GroundOpen() const { return ground && ground->IsOpen(); }

void CreditsExperience::CollectState(NetStream& stream) {
  // The other stream methods read and write this same order and width. Two bits hold the four
  // states 0 to 3; a fifth would need a larger bitsForState on every peer.
  stream.Write(static_cast<uint32_t>(state), bitsForState);
  stream.Write(GroundOpen());
}

void CreditsExperience::ApplyReplicated(State s, bool groundOpen) {
  if (s != state) {
    state = s;
    UpdateFromState();
  }
  if (ground) ground->ChangeState(groundOpen);
}

void CreditsExperience::ApplyState(NetStream& stream) {
  const auto s = static_cast<State>(stream.ReadUInt32(bitsForState));
  const bool open = stream.ReadBool();
  ApplyReplicated(s, open);
}

void CreditsExperience::ApplyLerpedState(NetStream& state0, NetStream& state1, float) {
  // Neither value can be blended, so state1 applies whatever the mix. The base is still read to
  // move its stream past this component's bits.
  state0.ReadUInt32(bitsForState);
  state0.ReadBool();
  ApplyState(state1);
}

void CreditsExperience::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  // Without a base, state 0 and a closed ground are assumed, and AddDelta must assume the same. If
  // only the ground flag changes, the delta is still 1 + 2 + 1 = 4 bits, the maximum the class
  // reports.
  const uint32_t s0 = state0 ? state0->ReadUInt32(bitsForState) : 0;
  const bool g0 = state0 ? state0->ReadBool() : false;
  const uint32_t s1 = state1.ReadUInt32(bitsForState);
  const bool g1 = state1.ReadBool();
  const bool changed = s0 != s1 || g0 != g1;
  delta.Write(changed);
  if (!changed) return;
  delta.Write(s1, bitsForState);
  delta.Write(g1);
}

void CreditsExperience::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  // The base is read even when the delta replaces both values, which keeps its stream in step. The
  // result has the layout CollectState writes.
  uint32_t s = state0 ? state0->ReadUInt32(bitsForState) : 0;
  bool g = state0 ? state0->ReadBool() : false;
  if (delta.ReadBool()) {
    s = delta.ReadUInt32(bitsForState);
    g = delta.ReadBool();
  }
  result.Write(s, bitsForState);
  result.Write(g);
}

}  // namespace FloppetAPI
