#pragma once
// A firebox fed with coal and lit with a flame. While hot its output is the share of its
// capacity the lumps inside fill, every lump inside glows and every flame inside burns, and its
// fire loop follows the number of lumps (pitch and switch "A" for one up to "E" for five). The
// lists follow its trigger volume (BoilerCollider).
#include <vector>

#include "core/level/IPostReset.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "power/Coal.h"
#include "power/Flame.h"

class Sound2;

class Boiler : public FloppetAPI::Node, public IPostReset {
 public:
  /// Lumps beyond this many sound like this many.
  static constexpr int kSoundSteps = 5;

  FloppetAPI::NodeOutput output;

  float Capacity() const { return capacity_; }
  void SetCapacity(float c) { capacity_ = c; }
  bool IsHot() const { return isHot_; }
  void SetIsHot(bool h) { isHot_ = h; }
  engine::Ref<Sound2> Sound() const { return sound_; }
  void SetSound(engine::Ref<Sound2> s) { sound_ = s; }
  float FireVolume() const { return fireVolume_; }
  void SetFireVolume(float v) { fireVolume_ = v; }
  int CurrentAudio() const { return currentAudio_; }
  size_t CoalCount() const { return coal_.size(); }
  size_t FlameCount() const { return flames_.size(); }

  void AddCoal(Coal& coal);
  void RemoveCoal(Coal& coal);
  void AddFlame(Flame& flame);
  void RemoveFlame(Flame& flame);
  void Ignite();
  void Extinguish();
  void UpdateValue();
  void SyncAudio();

  void OnActivated() override;
  void PostResetState(int checkpoint) override;

 private:
  void CoolWhenEmpty();

  float capacity_ = 5.0f;
  bool isHot_ = false;
  bool initialHot_ = false;
  engine::Ref<Sound2> sound_;
  float fireVolume_ = 1.0f;
  int currentAudio_ = 0;
  std::vector<engine::Ref<Coal>> coal_;
  std::vector<engine::Ref<Flame>> flames_;
};

/// The boiler's trigger volume: coal and flames entering and leaving it.
class BoilerCollider : public engine::Component {
 public:
  Boiler* Target() const { return boiler_.Get(); }
  void OnActivated() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;

 private:
  engine::Ref<Boiler> boiler_;
};
