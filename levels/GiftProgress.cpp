/*
 * Shows the gift total on six digit wheels and a bar, and unlocks the prize when the goal is
 * reached. On the server PollRoutine keeps asking the service, whose answers come in through the
 * statusUpdated subscription; clients get the numbers from the network through ApplyState.
 * SetValue decides on the doll, the celebration and the launchers and sets the animation targets.
 * FrameTick then moves wheels and bar towards them through Animate and ShowProgress.
 */
#include "levels/GiftProgress.h"

#include <algorithm>
#include <cmath>

#include "core/CommandRegistry.h"
#include "core/Ease.h"
#include "core/save/SavePrefs.h"
#include "customization/SkinnedDoll.h"
#include "engine/core/Text.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "levels/Fireworks.h"
#include "levels/GiftService.h"
#include "levels/XmasStatus.h"
#include "menus/chat/NetChat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

namespace {

constexpr uint32_t kDivisors[GiftProgress::kWheels] = {100000, 10000, 1000, 100, 10, 1};
constexpr const char* kTextureName = "_MainTex";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return engine::ToLowerAscii(std::string(a)) == engine::ToLowerAscii(std::string(b));
}

// The start of `text` that fits `bytes`, ending at a whole UTF-8 character.
std::string CutUtf8(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // text[end] is the first byte cut off; while it is a continuation byte the cut would split a
  // character, so it moves back. A two-byte character over a limit of 1 leaves an empty string.
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

engine::Routine CelebrationRoutine(int shots) {
  for (int i = 0; i < shots; ++i) {
    if (Fireworks::instance) Fireworks::instance->ShootFirework();
    co_await engine::Seconds(engine::Random::Shared().Range(0.05f, 0.7f));
  }
}

engine::Routine PollRoutine(GiftProgress* board) {
  // Only the server asks the service; every other peer keeps the launchers allowed.
  if (!Multiplayer::NetGame::isServer) {
    board->lobbyGuns = true;
    co_return;
  }
  if (GiftService::instance) GiftService::instance->RefreshStatus();
  co_await engine::Until([] { return GiftService::status.has_value(); });
  // The status may have been there before the board subscribed, so it is applied here directly; if
  // the subscription has already delivered it, SetValue finds the numbers unchanged.
  board->GiftService_statusUpdated(*GiftService::status);
  if (board->gunsUnlocked) {
    // The command table outlives the lobby: a board that is gone takes the command with it.
    engine::Ref<GiftProgress> ref(board);
    Multiplayer::NetChat::RegisterCommand(true, false, "guns", CommandRegistry::Action([ref] {
                                            if (GiftProgress* b = ref.Get()) b->LobbyGuns();
                                          }),
                                          std::string("/guns toggle lobby guns"));
    board->lobbyGuns = SavePrefs::GetInt(GiftProgress::kLobbyGunsKey, 1) > 0;
    Multiplayer::NetChat::ServerCommands().OnHelp(std::string("guns"));
    // Same values again: only the launchers' switch can change, as lobbyGuns was just loaded.
    board->SetValue(board->total, board->goal, board->lastGoal, board->prize);
  }
  for (;;) {
    co_await engine::Seconds(static_cast<double>(engine::Random::Shared().Range(30, 90)));
    if (GiftService::instance) GiftService::instance->RefreshStatus();
  }
}

}  // namespace

void GiftProgress::OnBuilt() {
  if (!digits.empty() && digits[0]) startRot_ = digits[0]->GetTransform().LocalRotation();
  // The bar scrolls its own copies, not the materials other renderers share.
  if (engine::Renderer* bar = progressBar.Get()) materials_ = bar->GetMaterials();
}

void GiftProgress::OnFirstFrame() {
  statusToken_ = GiftService::statusUpdated.Subscribe([this](const XmasStatus& s) { GiftService_statusUpdated(s); });
  subscribed_ = true;
  StartRoutine(PollRoutine(this));
}

void GiftProgress::OnDestroyed() {
  if (subscribed_) GiftService::statusUpdated.Unsubscribe(statusToken_);
  subscribed_ = false;
}

void GiftProgress::GiftService_statusUpdated(const XmasStatus& s) { SetValue(s.total, s.goal, s.last_goal, s.prize); }

void GiftProgress::SetValue(uint32_t newTotal, uint32_t newGoal, uint32_t newLastGoal, const std::string& newPrize) {
  // Noted while the goal is still open, so the celebration below fires only if the goal is met for
  // the prize that was being worked for, not when a new prize arrives already unlocked.
  if (newTotal < newGoal) lockedPrize = newPrize;
  if (newPrize != prize) {
    prize = newPrize;
    if (SkinnedDoll* d = doll.Get()) d->ApplySkin(prize);
  }
  if (newTotal != total || newGoal != goal || newLastGoal != lastGoal) {
    phase = 0.0f;
    total = newTotal;
    goal = newGoal;
    lastGoal = newLastGoal;
    for (int i = 0; i < kWheels; ++i) {
      // Starting from the shown value keeps a wheel from jumping when an update arrives in
      // mid-roll. Targets are not cut to one digit: 1234 gives the tens wheel 123, so it rolls on
      // through whole turns and stops at 3.
      from[i] = current[i];
      to[i] = static_cast<float>(total / kDivisors[i]);
    }
    // With lastGoal 100 and goal 200 a total of 150 fills half the bar; a total below lastGoal is
    // clamped to 0.
    fromProgress = currentProgress;
    // In double: totals reach 2^32, where float steps are too coarse for the bar.
    toProgress = goal == 0 || goal == lastGoal
                     ? 0.0f
                     : static_cast<float>(std::clamp((static_cast<double>(total) - lastGoal) / (static_cast<double>(goal) - lastGoal), 0.0, 1.0));
    const bool shouldNail = total < goal;
    if (shouldNail != nailed_) {
      Nail(shouldNail);
      if (!shouldNail && !Multiplayer::NetGame::isClient && !Multiplayer::NetReplaySeam::isPlaying && prize == lockedPrize)
        Celebrate();
    }
  }
  // Kept outside the change test, so that a call with unchanged numbers still passes a new
  // lobbyGuns on to the launchers.
  gunsUnlocked = newTotal >= newGoal && EqualsIgnoringCase(prize, kGunsPrize);
  if (Fireworks::instance) Fireworks::instance->enableWeapons = gunsUnlocked && lobbyGuns;
}

void GiftProgress::Nail(bool nail) {
  nailed_ = nail;
  if (SkinnedDoll* d = doll.Get()) d->Nail(nail);
}

void GiftProgress::Celebrate() {
  ++celebrations_;
  StartRoutine(CelebrationRoutine(kCelebrationShots));
}

void GiftProgress::LobbyGuns() {
  lobbyGuns = !lobbyGuns;
  Multiplayer::NetChat::Print(lobbyGuns ? "lobby guns on" : "lobby guns off");
  SavePrefs::SetInt(kLobbyGunsKey, lobbyGuns ? 1 : 0);
  SetValue(total, goal, lastGoal, prize);
}

void GiftProgress::FrameTick() {
  Animate(engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f);
}

void GiftProgress::Animate(float dt) {
  if (materials_.size() > 1) {
    engine::Vector2 o = materials_[1]->GetTextureOffset(kTextureName);
    o.x += dt / 10.0f;
    materials_[1]->SetTextureOffset(kTextureName, o);
  }
  if (phase >= 1.0f) return;
  // A roll takes two seconds. The scrolling above comes before the return so that it goes on when
  // the roll is over.
  phase = std::min(1.0f, phase + dt * 0.5f);
  ShowProgress();
}

void GiftProgress::ShowProgress() {
  const float t = Ease::easeInOutQuad(0.0f, 1.0f, phase);
  currentProgress = engine::Mathf::Lerp(fromProgress, toProgress, t);
  if (materials_.size() > 1) {
    engine::Vector2 o = materials_[1]->GetTextureOffset(kTextureName);
    // Offset 0.985 is the empty bar and 0.525 the full one; half full gives 0.755.
    o.y = engine::Mathf::Lerp(0.985f, 0.525f, currentProgress);
    materials_[1]->SetTextureOffset(kTextureName, o);
  }
  for (int i = 0; i < kWheels; ++i) {
    current[i] = engine::Mathf::LerpUnclamped(from[i], to[i], t);
    if (i < static_cast<int>(digits.size()) && digits[i]) {
      // Whole turns drop out of the angle, so large totals keep their precision on the wheel.
      const float turn = std::fmod(current[i], 10.0f);
      // One digit is 36 degrees: a value of 123.5 leaves 3.5 and turns the wheel by -126.
      digits[i]->GetTransform().SetLocalRotation(startRot_ * engine::Quaternion::AngleAxis(-turn * 36.0f, {0, 0, 1}));
    }
  }
}

std::string GiftProgress::WirePrize() const {
  // The host's switch has no field of its own in the state; it reaches clients as this replacement
  // prize name.
  if (!lobbyGuns && EqualsIgnoringCase(prize, kGunsPrize)) return kGunsLockedPrize;
  return CutUtf8(prize, kMaxPrizeBytes);
}

GiftProgress::Wire GiftProgress::Read(Multiplayer::NetStream& s) {
  // The reads must keep the order and widths of Write; 24 bits hold up to 16777215.
  Wire w;
  w.total = s.ReadUInt32(24);
  w.goal = s.ReadUInt32(24);
  w.lastGoal = s.ReadUInt32(24);
  w.prize = s.ReadString();
  return w;
}

void GiftProgress::Write(Multiplayer::NetStream& s, const Wire& w) {
  s.Write(w.total, 24);
  s.Write(w.goal, 24);
  s.Write(w.lastGoal, 24);
  s.Write(std::string_view(w.prize));
}

void GiftProgress::CollectState(Multiplayer::NetStream& stream) {
  // Numbers past 24 bits saturate: a cut total would show a small number on every client.
  Write(stream, Wire{std::min(total, kMaxShown), std::min(goal, kMaxShown), std::min(lastGoal, kMaxShown), WirePrize()});
}

void GiftProgress::ApplyState(Multiplayer::NetStream& state) { ApplyWire(Read(state)); }

void GiftProgress::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float) {
  // Totals are not blended, but state0 is still read so that its position moves past this board's
  // data.
  Read(state0);
  ApplyState(state1);
}

void GiftProgress::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) {
  const Wire base = state0 ? Read(*state0) : Wire{};
  const Wire now = Read(state1);
  // An unchanged board costs a single false flag; any change sends the whole state, not
  // differences.
  if (base == now) {
    delta.Write(false);
    return;
  }
  delta.Write(true);
  Write(delta, now);
}

void GiftProgress::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  // A missing base counts as a default Wire here as in CalculateDelta; both sides have to agree on
  // it, or an unchanged board would decode to something else.
  const Wire base = state0 ? Read(*state0) : Wire{};
  Write(result, delta.ReadBool() ? Read(delta) : base);
}
