#pragma once
// The scene's list of tutorial instructions: one item per tutorial block, named like the block's
// object, with its localisation terms and the place in the campaign where it is met. It feeds
// the blocks and the pause menu's and extras screen's logs of what was already met.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace FloppetAPI {

class TutorialRepositoryItem : public engine::Component {
 public:
  std::string tutorialText, controllerText, mobileText;  // editor data
  std::string term, keyboardTerm, mobileTerm;
  int level = 0;
  int checkpoint = 0;
  bool showInPause = true;

  /// The controller wording while the menus follow a controller, else the touch wording.
  std::string GetText() const;
};

class TutorialRepository : public engine::Component {
 public:
  static TutorialRepository* instance;
  std::vector<TutorialRepositoryItem*> items;

  void OnActivated() override;
  void OnDeactivated() override;
  /// Takes the items among the active children again, in hierarchy order.
  void CollectItems();
  /// The text of the first item named `name` ignoring case; empty when none matches.
  std::string GetTutorialText(std::string_view name) const;
  /// Texts of the shown-in-pause items met before (level, checkpoint), empty texts left out.
  std::vector<std::string> ListShownItems(int lastAvailableLevel, int lastAvailableCP) const;
  /// The stored progress has left the very start (any level or checkpoint but the first).
  static bool HasAvailableItems();
};

}  // namespace FloppetAPI
