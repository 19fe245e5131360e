#pragma once
// The letter library of the credits: one master letter per character (the letters placed below
// this object in the scene) and a first-in, first-out pool of idle letter objects per character.
// Copies of a master are made only when its pool is empty, and never destroyed while the scene
// lives.
#include <deque>
#include <map>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {

class CreditsBlock;
class CreditsLetter;

class CreditsText : public engine::Component {
 public:
  /// The library of the running credits (set while active; the music plays its drones then).
  static engine::Ref<CreditsText> instance;

  std::map<char32_t, std::deque<engine::Ref<CreditsLetter>>> repository;
  std::map<char32_t, engine::Ref<CreditsLetter>> masters;
  /// The template block object (scene data).
  engine::Ref<CreditsBlock> blockPrefab;

  /// Once: every CreditsLetter below this object (inactive ones too) becomes the master of its
  /// character and the only member of its pool, and is deactivated, as is the block template.
  /// A second master of a character is logged ("Multiple instances of letter") and wins.
  void InitData();
  /// A letter object for `c`: the first pooled one, or a copy of the master when the pool is
  /// empty. A character without a master is logged ("Letter missing: ") and é is shown as e;
  /// null when there is no letter to show at all.
  CreditsLetter* GetLetter(char32_t c);
  /// Back to the end of its character's pool, inactive and kinematic.
  void ReleaseLetter(CreditsLetter& letter);
  /// The master's width, 0 without a master.
  float GetLetterWidth(char32_t c) const;

  void OnActivated() override;
  void OnDestroyed() override;
};

}  // namespace FloppetAPI
