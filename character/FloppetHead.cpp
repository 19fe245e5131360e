/*
 * Runs the dive clock of a figure's head and mirrors its result over the network. Where the game
 * is authoritative, Tick samples the depth each frame, adds to diveTime and moves between the
 * states; leaving the water and drowning both end in ExitWater, which resets the clock. Clients
 * get the state through ApplyState, which switches the sound, and the bubbles through the
 * registered event.
 */
#include "character/FloppetHead.h"

#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/IHeadSounds.h"
#include "character/WaterBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

namespace {
// The drowning phase of a bubble event goes out as a replicated signal value does: steps of
// 1/128 over -2 .. 2 - 1/128, nine bits.
const Multiplayer::NetFloat kBubbleEncoder{2.0f, 9, 3, 3};
}  // namespace

bool FloppetHead::Authoritative() { return !Multiplayer::NetGame::isClient && !Multiplayer::NetReplaySeam::isPlaying; }

IHeadSounds* FloppetHead::Sounds() const { return dynamic_cast<IHeadSounds*>(floppetAudio.Get()); }

void FloppetHead::FrameTick() { Tick(engine::Time::DeltaTime()); }

void FloppetHead::Tick(float dt) {
  if (!Authoritative()) return;
  // The drownable body the head is in decides, also when the sensor entered another first.
  WaterBody* water = nullptr;
  for (const auto& b : waterBodies)
    if (WaterBody* w = b.Get(); w && w->canDrown) {
      water = w;
      break;
    }
  // Runs on each frame out of the water; repeats change nothing, since diveTime is then 0 and the
  // state is already Above.
  if (!water) return ExitWater(false);
  engine::Vector3 velocity;
  const float depth = water->SampleDepth(GetTransform().Position(), velocity);
  if (!(depth > 0)) return ExitWater(false);
  diveTime += dt;
  // Added on top of the plain dt: at depth 4 a second counts as 5, so the default 10 are used up
  // in 2 s.
  if (depth > drownDepth) diveTime += depth * dt;
  if (diveTime > drownTime) {
    Floppet* figure = GetObject().GetComponentInParent<Floppet>();
    if (figure && FloppetHooks::drown) FloppetHooks::drown(*figure);
    ExitWater(true);
    underwaterState = Drowned;
    return;
  }
  if (underwaterState != Under) {
    underwaterState = Under;
    StartUnderwaterSound();
  }
  if (diveTime > nextBubble) {
    // One bubble even if a long frame passes several marks: with nextBubble 1.5 and diveTime 2.6,
    // it sounds at phase 0.15 and the loop moves the mark to 3.0.
    PlayBubble(nextBubble / drownTime);
    while (nextBubble < diveTime) nextBubble += 0.5f;
  }
}

void FloppetHead::ExitWater(bool drown) {
  // Must be tested before diveTime is cleared. With the default 10, surfacing at 9.6 unlocks and
  // at 9.4 does not; a drowning arrives here above 10 and fails the first test.
  if (diveTime < drownTime && diveTime > 0.95f * drownTime)
    if (FloppetHooks::unlockAchievement) FloppetHooks::unlockAchievement("ACH_WATER_ALMOST_DROWN");
  diveTime = 0;
  nextBubble = 1;
  ApplyUnderwaterState(drown ? Drowned : Above);
}

void FloppetHead::ApplyUnderwaterState(uint32_t under) {
  if (under == underwaterState) return;
  underwaterState = under;
  if (under == Above) StopUnderwaterSound(false);
  else if (under == Under) StartUnderwaterSound();
  else if (under == Drowned) StopUnderwaterSound(true);
}

void FloppetHead::StartUnderwaterSound() {
  if (IHeadSounds* s = Sounds(); s && !s->UnderwaterPlaying()) s->PlayUnderwater();
}

void FloppetHead::StopUnderwaterSound(bool drown) {
  IHeadSounds* s = Sounds();
  if (!s || !s->UnderwaterPlaying()) return;
  // The choice has to be switched before the stop to affect how the loop ends; going back to A
  // prepares the next dive.
  if (drown) s->SwitchUnderwater(u'B');
  s->StopUnderwater();
  if (drown) s->SwitchUnderwater(u'A');
}

void FloppetHead::PlayBubble(float drownPhase) {
  if (IHeadSounds* s = Sounds()) s->PlayBubble(GetTransform().Position(), 1.0f, 0.9f + 0.2f * drownPhase);
  Multiplayer::NetIdentity* id = identity.Get();
  // A client reaches this through OnBubble, so the test also keeps a received bubble from being
  // raised again. An evtBubble of 0 means StartNetwork has not registered the event.
  if (!Authoritative() || !id || evtBubble == 0) return;
  kBubbleEncoder.CollectState(id->BeginEvent(evtBubble), drownPhase);
  id->EndEvent();
}

void FloppetHead::OnBubble(Multiplayer::NetStream& stream) { PlayBubble(kBubbleEncoder.ApplyState(stream)); }

void FloppetHead::StartNetwork(Multiplayer::NetIdentity& id) {
  identity = &id;
  // The handler holds a Ref instead of a raw pointer, so an event that comes after the head is
  // destroyed finds null and is dropped.
  engine::Ref<FloppetHead> self(this);
  evtBubble = id.RegisterEvent([self](Multiplayer::NetStream& stream) {
    if (FloppetHead* me = self.Get()) me->OnBubble(stream);
  });
}

void FloppetHead::CollectState(Multiplayer::NetStream& stream) { stream.Write(underwaterState, kStateBits); }

void FloppetHead::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float) {
  // The value is discarded, but the read moves state0 past these two bits so that later reads stay
  // aligned.
  state0.ReadUInt32(kStateBits);
  ApplyState(state1);
}

void FloppetHead::ApplyState(Multiplayer::NetStream& state) { ApplyUnderwaterState(state.ReadUInt32(kStateBits)); }

void FloppetHead::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                 Multiplayer::NetStream& delta) {
  if (state0) state0->ReadUInt32(kStateBits);
  delta.Write(state1.ReadUInt32(kStateBits), kStateBits);
}

void FloppetHead::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  if (state0) state0->ReadUInt32(kStateBits);
  result.Write(delta.ReadUInt32(kStateBits), kStateBits);
}
