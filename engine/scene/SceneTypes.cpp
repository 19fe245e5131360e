/*
 * Ties two type names to their data for scene files: a spline's points pass through its getter and
 * setter, an animator's keys are reached directly.
 */
#include "engine/scene/SceneTypes.h"

#include "engine/scene/Animator.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Spline.h"

namespace engine {

void RegisterSceneTypes() {
  auto& reg = TypeRegistry::Instance();
  reg.Register<Spline>("engine::Spline").Property("points", &Spline::Points, &Spline::SetPoints);
  reg.Register<Animator>("engine::Animator").Field("keys", &Animator::keys);
}

}  // namespace engine
