#pragma once
// Shows while nobody holds a grab input; succeeds once its success signal is on.
#include "levelkit/NodeSocket.h"
#include "levels/TutorialBlock.h"

namespace FloppetAPI {

class LookTutorial : public TutorialBlock {
 public:
  NodeInput successSignal;
  bool IsPlayerActivityMakingSense() override;
  bool CheckInstantSuccess(bool inside) override;
};

}  // namespace FloppetAPI
