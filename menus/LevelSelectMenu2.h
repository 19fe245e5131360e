#pragma once
// The level browser: a scrolling list of levels with title and thumbnail that starts, or picks,
// the chosen one. What it lists and what choosing does depends on `mode`, set before the screen
// opens: the campaign's built-in levels (play one), the player's own or subscribed levels (play
// one), the built-in levels for a running lobby (switch its level) or for a lobby about to be
// hosted (remember the choice). `mode`, `showSubscribed` and `selectedPath` outlast the screen,
// so a second visit focuses the level chosen last.
//
// The custom-folder field edits the root of the player's model parts ("WorkshopRoot"): while it
// is being edited it owns the keyboard (MenuSystem::keyboardState TextField), so the back input,
// the console key and the pause key leave it alone. Main thread only.
#include <memory>
#include <string>

#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopRepository.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menus/AutoNavigation.h"
#include "menus/ListView.h"
#include "menus/MenuTransition.h"
#include "menus/WorkshopMenuItem.h"

enum class LevelSelectMenuMode { Campaign = 0, Workshop = 1, Multiplayer = 2, MultiplayerSettings = 3 };

class LevelSelectMenu2 : public MenuTransition {
 public:
  static constexpr std::string_view kWorkshopRootKey = WorkshopRepository::kWorkshopRootKey;
  /// Lobby levels below this number are built-in levels; the others are catalogue levels.
  static constexpr uint32_t kFirstCatalogueLevel = 16;

  engine::Ref<AutoNavigation> topPanel;
  engine::Ref<ListView> list;
  engine::Ref<engine::Object> subscribedTitle, subscribedSubtitle, customTitle, customSubtitle, campaignTitle,
      multiplayerTitle;
  engine::Ref<engine::Object> showCustomButton, showSubscribedButton;
  engine::Ref<engine::Object> noSubscribedPrompt;
  engine::Ref<engine::Text> customFolder;
  engine::Ref<engine::InputField> customFolderEditor;

  /// The folder of the level to focus when the list is built (empty: the first).
  static std::string selectedPath;
  static LevelSelectMenuMode mode;
  /// In Workshop mode: subscribed levels (true) or the player's own (false).
  static bool showSubscribed;
  int selectedIndex = 0;
  engine::Ref<WorkshopMenuItem> selectedMenuItem;
  /// What PlayClick plays.
  std::shared_ptr<WorkshopLevelMetadata> boundLevel;

  /// Sets `mode` and focuses the hosting lobby level next time: "builtin:<n>" below 16, else
  /// "ws:<n>", n the stored lobby level read as the unsigned 32 bits it was stored from.
  static void PrepareMultiplayerSelection(LevelSelectMenuMode newMode);
  /// Back to the start values (tests, a restart within one process).
  static void ResetStatics();
  static const char* ModeName(LevelSelectMenuMode m);

  void OnDestroyed() override;
  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnTansitionedIn() override;
  void ApplyMenuEffects() override;
  void OnBack() override { BackClick(); }

  /// Headings and buttons by mode, the levels from the repository, the folder text, the list,
  /// then the focus: the last level whose folder is selectedPath (else the first), or with no
  /// levels the prompt and the button that switches to the other list.
  void Rebind();
  void ShowSubscribed();
  void ShowCustom();
  /// Opens the folder field with the present folder; it owns the keyboard until the edit ends.
  void CustomFolder();
  /// Ends the edit: a text with something in it becomes the stored root, made absolute (a
  /// relative text counts from the application data folder); an empty or blank one leaves the
  /// root as it was. Then the list is built again.
  void SubmitCustomFolder();
  /// The stored root, by default application data folder / "Workshop".
  static std::string CustomDataPath();
  /// There is no content store to open from here.
  void OpenWorkshop();
  void OnSelect(ListViewItem* item);
  void OnSubmit(ListViewItem* item);
  void BindLevel(std::shared_ptr<WorkshopLevelMetadata> level);
  void PlayClick();
  /// By mode: start the campaign level at checkpoint 0, start the user level, switch the running
  /// lobby's level, or remember the level for hosting (its low 32 bits).
  void Play(const std::shared_ptr<WorkshopLevelMetadata>& level);
  /// Back to where the mode came from.
  void BackClick();
  bool EditingFolder() const { return holdsKeyboard_; }

 private:
  void ShowHeadings();
  void ReleaseKeyboard();

  bool holdsKeyboard_ = false;
  engine::Event<const std::string&>::Token endEditToken_ = 0;
  bool endEditSubscribed_ = false;
};
