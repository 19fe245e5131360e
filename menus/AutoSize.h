#pragma once
// Holds a label at the font size of the longest button's label while that button shows; when it
// does not, at the size a backup label fits itself to. After every frame. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class AutoSize : public engine::Component {
 public:
  engine::Ref<engine::Text> longestButton, backupButton, ownText;

  void Resize();
  void BackUpSize();

  void AfterFrameTick() override;
};
