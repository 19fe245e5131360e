#pragma once
// Succeeds once a player inside has bent one of the bendables under `bendableParent`.
#include <vector>
#include "engine/scene/Object.h"
#include "mechanisms/Bendable.h"
#include "levels/TutorialBlock.h"

namespace FloppetAPI {

class BendTutorial : public TutorialBlock {
 public:
  engine::Ref<engine::Object> bendableParent;
  std::vector<engine::Ref<Bendable>> bendables;
  void OnActivated() override;
  bool CheckInstantSuccess(bool inside) override;
};

}  // namespace FloppetAPI
