#pragma once
// Keeps a group of labels at one font size: the smallest that best fit gives any of them. Once
// every active label has been laid out, the label with the smallest best-fit size leads (the first
// in list order on a tie), the others stop fitting themselves, and every frame each active label
// takes the leader's size. ResetFontSize (ResetAll for every group, after a change of language)
// lets every label fit itself again and picks the leader anew a frame later. Main thread only.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class AutoFontResizer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> textList;

  /// Every live resizer.
  static const std::vector<AutoFontResizer*>& Instances();
  /// The label the group follows, or null while none is chosen.
  engine::Text* LeadingText() const { return leadingText_.Get(); }

  void ResetFontSize() { reset_ = true; }
  static void ResetAll();

  void OnBuilt() override;
  void OnDestroyed() override;
  void AfterFrameTick() override;

 private:
  engine::Ref<engine::Text> leadingText_;
  bool reset_ = false;
};
