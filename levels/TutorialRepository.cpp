/*
 * Looks up tutorial wording by object name and filters it by campaign progress. On activation the
 * repository makes itself the shared instance and gathers the items below it; later lookups read
 * that cached list, so items added afterwards are not found until CollectItems runs again.
 */
#include "levels/TutorialRepository.h"

#include <cctype>

#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/scene/Object.h"
#include "menus/MenuSystem.h"

namespace FloppetAPI {

TutorialRepository* TutorialRepository::instance = nullptr;

std::string TutorialRepositoryItem::GetText() const {
  const bool controller = MenuSystem::instance && MenuSystem::instance->UseControllerInput();
  return ScriptLocalization::Get(controller ? term : mobileTerm);
}

void TutorialRepository::OnActivated() {
  instance = this;
  CollectItems();
}

void TutorialRepository::OnDeactivated() {
  // Another repository may have taken over already; its registration must survive this one's
  // deactivation.
  if (instance == this) instance = nullptr;
}

void TutorialRepository::CollectItems() {
  items.clear();
  GetObject().GetComponentsInChildren(items, false);
}

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // A plain char can be negative, which tolower does not accept, hence the unsigned casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}
}  // namespace

std::string TutorialRepository::GetTutorialText(std::string_view name) const {
  for (const TutorialRepositoryItem* item : items) {
    if (SameIgnoringCase(item->GetObject().Name(), name)) return item->GetText();
  }
  return std::string();
}

std::vector<std::string> TutorialRepository::ListShownItems(int lastAvailableLevel, int lastAvailableCP) const {
  std::vector<std::string> texts;
  for (const TutorialRepositoryItem* item : items) {
    if (!item->showInPause) continue;
    // With progress at level 3, checkpoint 2, items at (2, 9) and (3, 1) pass, while (3, 2) itself
    // does not.
    const bool before = item->level < lastAvailableLevel ||
                        (item->level == lastAvailableLevel && item->checkpoint < lastAvailableCP);
    if (!before) continue;
    std::string text = item->GetText();
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

bool TutorialRepository::HasAvailableItems() {
  int level = 0;
  int checkpoint = 0;
  GameSave::GetProgress(level, checkpoint);
  return level != 0 || checkpoint != 0;
}

}  // namespace FloppetAPI
