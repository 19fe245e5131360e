#include "menus/AutoSize.h"

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

void AutoSize::Resize() {
  engine::Text* own = ownText.Get();
  engine::Text* longest = longestButton.Get();
  if (!own || !longest) return;
  // The backup label follows the longest one now instead of fitting itself.
  if (own == backupButton.Get()) own->SetResizeTextForBestFit(false);
  own->SetFontSize(longest->CachedFontSize());
}

void AutoSize::BackUpSize() {
  engine::Text* backup = backupButton.Get();
  if (!backup) return;
  backup->SetResizeTextForBestFit(true);
  int size = backup->CachedFontSize();  // laid out again at once with fitting on
  if (engine::Text* own = ownText.Get()) {
    if (own == backup) own->SetResizeTextForBestFit(true);
    own->SetFontSize(size);
  }
}

void AutoSize::AfterFrameTick() {
  engine::Text* longest = longestButton.Get();
  if (longest && longest->GetObject().ActiveInHierarchy())
    Resize();
  else
    BackUpSize();
}
