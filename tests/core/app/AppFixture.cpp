/*
 * Adds the workshop repository and the ragdoll template, in that order, to a given root object.
 */
#include "content/WorkshopRepository.h"
#include "customization/RagdollTemplate.h"
#include "engine/scene/Object.h"

namespace floppet_test {

void AddRepositoryServices(engine::Object& root) {
  root.AddComponent<WorkshopRepository>();
  root.AddComponent<RagdollTemplate>();
}

}  // namespace floppet_test
