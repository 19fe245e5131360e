/*
 * Runs a small cycle after each frame: a reset turns best fit on, a later pass picks the leader,
 * and from then on its size is copied to the other labels. Live resizers register in a shared list
 * so that ResetAll reaches them.
 */
#include "menus/AutoFontResizer.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace {

std::vector<AutoFontResizer*>& All() {
  static std::vector<AutoFontResizer*> all;
  return all;
}

bool Active(const engine::Text& t) { return t.GetObject().ActiveInHierarchy() && t.Enabled(); }

}  // namespace

const std::vector<AutoFontResizer*>& AutoFontResizer::Instances() { return All(); }

void AutoFontResizer::ResetAll() {
  for (AutoFontResizer* r : All()) r->ResetFontSize();
}

void AutoFontResizer::OnBuilt() { All().push_back(this); }

void AutoFontResizer::OnDestroyed() { std::erase(All(), this); }

void AutoFontResizer::AfterFrameTick() {
  // Returns without measuring, so the labels are fitted again before the next pass compares them.
  if (reset_) {
    leadingText_ = engine::Ref<engine::Text>();
    for (const engine::Ref<engine::Text>& t : textList)
      if (t) t->SetResizeTextForBestFit(true);
    reset_ = false;
    return;
  }
  if (!leadingText_) {
    std::erase_if(textList, [](const engine::Ref<engine::Text>& t) { return !t; });
    engine::Text* smallest = nullptr;
    int smallestSize = 0;
    for (const engine::Ref<engine::Text>& t : textList) {
      if (!Active(*t)) continue;
      int size = t->CachedFontSize();  // lays the label out when it has not been yet
      if (!smallest || size < smallestSize) {
        smallest = t.Get();
        // The strict comparison keeps the earlier label on a tie: sizes 18, 14, 14 make the second
        // one lead.
        smallestSize = size;
      }
    }
    // With no active label there is no leader yet, and the next frame tries again.
    if (!smallest) return;
    leadingText_ = smallest;
    for (const engine::Ref<engine::Text>& t : textList)
      if (t.Get() != smallest) t->SetResizeTextForBestFit(false);
  }
  engine::Text* lead = leadingText_.Get();
  int size = lead->CachedFontSize();
  for (const engine::Ref<engine::Text>& t : textList)
    if (t && t.Get() != lead && Active(*t)) t->SetFontSize(size);
}
