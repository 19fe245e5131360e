/*
 * Resolves a hit's weight by climbing the scene tree from the hitting object until a figure or a
 * hardness answers.
 */
#include "destruction/ShatterHardness.h"

#include "character/Floppet.h"
#include "engine/scene/Object.h"

float ShatterHardness::WeightOf(const engine::Object* hitter, float floppetHardness,
                                const std::function<void(const engine::Object&)>& visit) {
  // A null hitter skips the loop and weighs 1.
  for (const engine::Object* o = hitter; o; o = o->Parent()) {
    if (visit) visit(*o);
    if (o->GetComponent<Floppet>()) return floppetHardness;
    if (const auto* h = o->GetComponent<ShatterHardness>()) return h->hardness;
  }
  return 1.0f;
}
