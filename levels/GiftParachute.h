#pragma once
// The pool of gift parachutes: copies of one template parachute, handed to gifts as they start to
// float down and given back when they land. Never destroyed.
#include <deque>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
class Sound2;

class GiftParachute : public engine::Component {
 public:
  engine::Ref<engine::Object> master;
  engine::Ref<Sound2> sound;
  static GiftParachute* instance;
  std::deque<engine::Ref<engine::Object>> queue;

  void OnBuilt() override;
  void OnDestroyed() override;
  /// An idle parachute, active. The last idle one is kept back (a fresh copy is made instead),
  /// so a parachute just released is never handed out in the same step.
  engine::Object* Allocate();
  void Release(engine::Object& chute);
  void PlaySound(const engine::Vector3& pos);
};
