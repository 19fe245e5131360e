/*
 * Collects the Bendables under a parent afresh at each activation, inactive ones included, and
 * reports success when someone is inside and at least one is bent.
 */
#include "levels/BendTutorial.h"


namespace FloppetAPI {

void BendTutorial::OnActivated() {
  TutorialBlock::OnActivated();
  bendables.clear();
  if (!bendableParent) return;
  for (Bendable* b : bendableParent->GetComponentsInChildren<Bendable>(true)) bendables.emplace_back(b);
}
bool BendTutorial::CheckInstantSuccess(bool inside) {
  if (!inside) return false;
  for (const auto& b : bendables) {
    if (b && b->isBent) return true;
  }
  return false;
}

}  // namespace FloppetAPI
