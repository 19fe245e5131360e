#pragma once
// One solid letter of the credits: an object with a rigid body and colliders, kinematic (held in
// its slab) until anything touches it, then an ordinary falling body. Letters are pooled per
// character by CreditsText and move between a block's slot and the pool.
#include <string>

#include "engine/scene/Component.h"

namespace FloppetAPI {

class CreditsBlock;

class CreditsLetter : public engine::Component {
 public:
  /// Advance width at size 1, in metres.
  float width = 1;
  /// The character shown; the pool's key.
  char32_t character = U'a';

  /// The scene field: the character as UTF-8 (its first code point is kept).
  std::string Character() const;
  void SetCharacter(const std::string& utf8);

  /// Puts the letter into its slab: `offset` added to its local position, turned face up
  /// (Euler -90, 180, 0), kinematic and active.
  void Attach(CreditsBlock& block, const engine::Vector3& offset);
  /// Makes the body kinematic (true) or free.
  void SetHeld(bool held);

  /// Struck on any peer: the letter breaks loose.
  void OnContactEnter(const engine::Contact& contact) override;
};

/// A code point as UTF-8.
std::string CreditsCharacterText(char32_t c);

}  // namespace FloppetAPI
