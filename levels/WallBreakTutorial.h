#pragma once
// Succeeds once its wall has shattered.
#include "destruction/ShatterBase.h"
#include "levels/TutorialBlock.h"

namespace FloppetAPI {

class WallBreakTutorial : public TutorialBlock {
 public:
  engine::Ref<ShatterBase> wall;
  bool CheckInstantSuccess(bool inside) override;
};

}  // namespace FloppetAPI
