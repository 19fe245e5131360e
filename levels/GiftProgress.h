#pragma once
// The gift event's board in the lobby: six rolling digit wheels with the running total, a bar
// from the goal last reached to the next one, and a doll wearing the next prize, nailed to the
// board while the goal is ahead and let loose (with a hundred fireworks from the host) when it is
// reached. The prize "Guns" gives every figure a firework launcher, which the host switches with
// the chat command "guns".
//
// The host polls the gift service and replicates the board; clients show what they receive.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"

namespace engine {
class Material;
class Object;
class Renderer;
}  // namespace engine
class SkinnedDoll;
struct XmasStatus;

/// Marks a digit wheel of the board.
class GiftProgressDigit : public engine::Component {};

class GiftProgress : public engine::Component, public Multiplayer::INetBehavior {
 public:
  static constexpr int kWheels = 6;
  /// The most a replicated total or goal holds (24 bits); larger numbers are sent as this.
  static constexpr uint32_t kMaxShown = (1u << 24) - 1;
  /// Worst case of a delta: the change bit, three 24-bit numbers and the prize text.
  static constexpr int kMaxDeltaBits = 232;
  /// The prize's share of that: a text is up to 7 bits of padding, a 32-bit length and its
  /// bytes, so 15 bytes fit the 159 bits left.
  static constexpr size_t kMaxPrizeBytes = 15;
  static constexpr const char* kGunsPrize = "Guns";
  static constexpr const char* kGunsLockedPrize = "GunsLocked";
  static constexpr const char* kLobbyGunsKey = "lobbyGuns";
  static constexpr int kCelebrationShots = 100;

  // Scene settings.
  engine::Ref<SkinnedDoll> doll;
  std::vector<engine::Ref<engine::Object>> digits;
  engine::Ref<engine::Renderer> progressBar;

  // Shown status.
  uint32_t total = 0, lastGoal = 0, goal = 0;
  std::string prize;
  std::array<float, kWheels> from{}, to{}, current{};
  float phase = 0.0f;
  float fromProgress = 0.0f, toProgress = 0.0f, currentProgress = 0.0f;
  bool lobbyGuns = true;
  bool gunsUnlocked = false;
  std::string lockedPrize;

  /// Whether the doll is held to the board (kept here as well, so a board without a doll agrees).
  bool DollNailed() const { return nailed_; }
  /// Celebrations started since the board was built.
  int Celebrations() const { return celebrations_; }

  void OnBuilt() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
  void FrameTick() override;

  /// Shows a status: wheels, bar and doll animate toward it over 2 s.
  void SetValue(uint32_t newTotal, uint32_t newGoal, uint32_t newLastGoal, const std::string& newPrize);
  void GiftService_statusUpdated(const XmasStatus& status);
  /// The host's chat command "guns": flips, announces and stores the lobby's launchers.
  void LobbyGuns();
  /// Moves the animation on by `dt` seconds (every frame on every peer).
  void Animate(float dt);

  /// The prize as it goes on the wire: cut to kMaxPrizeBytes at a whole character, and
  /// "GunsLocked" for the guns while the host keeps them off.
  std::string WirePrize() const;

  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return kMaxDeltaBits; }
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  struct Wire {
    uint32_t total = 0, goal = 0, lastGoal = 0;
    std::string prize;
    bool operator==(const Wire&) const = default;
  };
  static Wire Read(Multiplayer::NetStream& s);
  static void Write(Multiplayer::NetStream& s, const Wire& w);
  void ApplyWire(const Wire& w) { SetValue(w.total, w.goal, w.lastGoal, w.prize); }
  void Celebrate();
  void Nail(bool nail);
  void ShowProgress();

  engine::Quaternion startRot_;
  std::vector<std::shared_ptr<engine::Material>> materials_;
  bool nailed_ = false;
  int celebrations_ = 0;
  uint64_t statusToken_ = 0;
  bool subscribed_ = false;
};
