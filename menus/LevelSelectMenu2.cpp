/*
 * Shows a list of levels and hands the chosen one to the action that fits the static mode. On
 * focus the list's callbacks are connected first, then Rebind loads the levels, fills the list and
 * focuses an entry; that focus comes back through OnSelect, which binds the level PlayClick will
 * use and records its folder in selectedPath. Submitting an entry goes straight to Play. Editing
 * the custom folder is a side path that holds the keyboard through holdsKeyboard_ and ends in
 * another Rebind.
 */
#include "menus/LevelSelectMenu2.h"

#include <filesystem>

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/StorageFolders.h"
#include "engine/ui/EventSystem.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerGameSettingsMenu.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/PlayMenu.h"
#include "menus/ScreenServices.h"

std::string LevelSelectMenu2::selectedPath;
LevelSelectMenuMode LevelSelectMenu2::mode = LevelSelectMenuMode::Campaign;
bool LevelSelectMenu2::showSubscribed = true;

namespace {

// A heading or button that isn't set on the screen is simply skipped.
void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.Get()) obj->SetActive(on);
}

}  // namespace

const char* LevelSelectMenu2::ModeName(LevelSelectMenuMode m) {
  switch (m) {
    case LevelSelectMenuMode::Campaign: return "Campaign";
    case LevelSelectMenuMode::Workshop: return "Workshop";
    case LevelSelectMenuMode::Multiplayer: return "Multiplayer";
    case LevelSelectMenuMode::MultiplayerSettings: return "MultiplayerSettings";
  }
  // Reached only by a value outside the enum.
  return "Campaign";
}

void LevelSelectMenu2::PrepareMultiplayerSelection(LevelSelectMenuMode newMode) {
  mode = newMode;
  // The setting keeps the low 32 bits of a level id; read back, they are a number from 0 up.
  const auto level = static_cast<uint32_t>(Options::lobbyLevel());
  // A stored 5 becomes "builtin:5" and 16 becomes "ws:16". A stored negative number reads as a
  // large unsigned one, so it lands on the "ws:" side.
  selectedPath = (level < kFirstCatalogueLevel ? "builtin:" : "ws:") + std::to_string(level);
}

void LevelSelectMenu2::ResetStatics() {
  selectedPath.clear();
  mode = LevelSelectMenuMode::Campaign;
  showSubscribed = true;
}

// ---- Hooks ---------------------------------------------------------------------------------------

void LevelSelectMenu2::OnDestroyed() {
  // The callback captures this menu, so it has to be removed before the menu is gone in case the
  // field lives longer.
  if (endEditSubscribed_)
    if (engine::InputField* editor = customFolderEditor.Get()) editor->onEndEdit.Unsubscribe(endEditToken_);
  endEditSubscribed_ = false;
  if (holdsKeyboard_) ReleaseKeyboard();
}

void LevelSelectMenu2::OnGotFocus() {
  // The base focus handling runs before the list is filled and an entry selected.
  MenuTransition::OnGotFocus();
  // However the edit ends (Return, Escape, the field losing the selection), it ends here.
  if (engine::InputField* editor = customFolderEditor.Get(); editor && !endEditSubscribed_) {
    endEditToken_ = editor->onEndEdit.Subscribe([this](const std::string&) {
      // The flag tells a real end of editing from one the menu causes itself: both closing paths
      // release the keyboard before they deactivate the field, so the report they trigger is
      // ignored here.
      if (holdsKeyboard_) SubmitCustomFolder();
    });
    // The menu can gain focus many times; the flag keeps it to one subscription.
    endEditSubscribed_ = true;
  }
  if (ListView* l = list.Get()) {
    // These are assigned, not added, so a second visit replaces the handlers instead of stacking
    // them.
    l->onSelect = [this](ListViewItem* item) { OnSelect(item); };
    l->onSubmit = [this](ListViewItem* item) { OnSubmit(item); };
  }
  // Has to follow the handlers above: the initial focus made in Rebind reaches OnSelect, and
  // without it no level would be bound for PlayClick.
  Rebind();
}

void LevelSelectMenu2::OnLostFocus() {
  if (holdsKeyboard_) {
    // Leaving mid-edit gives the edit up: nothing typed is stored.
    ReleaseKeyboard();
    if (engine::InputField* editor = customFolderEditor.Get()) {
      editor->DeactivateInputField();
      editor->GetObject().SetActive(false);
    }
  }
  // The entries are dropped, but selectedPath is kept, which is how the next visit finds the same
  // level again.
  if (ListView* l = list.Get()) l->Clear();
  boundLevel = nullptr;
  selectedMenuItem = nullptr;
}

void LevelSelectMenu2::OnTansitionedIn() {
  // A pointer resting over the list must not move the focus.
  MenuSystem::FocusOnMouseOver(false);
}

void LevelSelectMenu2::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void LevelSelectMenu2::ReleaseKeyboard() {
  holdsKeyboard_ = false;
  // Resets the state only while it still says TextField, so a state set by something else in the
  // meantime is left alone.
  if (MenuSystem::keyboardState == KeyboardState::TextField) MenuSystem::keyboardState = KeyboardState::None;
}

// ---- The list ------------------------------------------------------------------------------------

void LevelSelectMenu2::ShowHeadings() {
  const bool workshop = mode == LevelSelectMenuMode::Workshop;
  Show(campaignTitle, mode == LevelSelectMenuMode::Campaign);
  Show(multiplayerTitle, mode == LevelSelectMenuMode::Multiplayer || mode == LevelSelectMenuMode::MultiplayerSettings);
  Show(subscribedTitle, workshop && showSubscribed);
  Show(subscribedSubtitle, workshop && showSubscribed);
  Show(showCustomButton, workshop && showSubscribed);
  Show(customTitle, workshop && !showSubscribed);
  Show(showSubscribedButton, workshop && !showSubscribed);
  Show(customSubtitle, !showSubscribed);
  // Hidden at first on each rebuild; Rebind shows it again once it knows that there are no levels.
  Show(noSubscribedPrompt, false);
}

void LevelSelectMenu2::Rebind() {
  ShowHeadings();
  std::vector<std::shared_ptr<WorkshopLevelMetadata>> levels;
  if (WorkshopRepository* repo = WorkshopRepository::instance) {
    // The campaign and both multiplayer modes list the same built-in levels; only Workshop mode
    // looks at showSubscribed.
    if (mode != LevelSelectMenuMode::Workshop) {
      repo->LoadBuiltinLevels(false);
      levels = repo->levelRepo.BySource(WorkshopItemSource::BuiltIn);
    } else if (showSubscribed) {
      repo->ReloadSubscriptions(false);
      levels = repo->levelRepo.BySource(WorkshopItemSource::Subscription);
    } else {
      repo->ReloadLocalLevels();
      levels = repo->levelRepo.BySource(WorkshopItemSource::LocalWorkshop);
    }
  }
  if (engine::Text* folder = customFolder.Get()) folder->SetText(CustomDataPath());
  ListView* l = list.Get();
  if (l) l->Bind(levels, true);
  if (!levels.empty()) {
    // Index 0 is the fallback when selectedPath is empty or names a folder that isn't in this
    // list.
    selectedIndex = 0;
    if (!selectedPath.empty())
      for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->folder == selectedPath) selectedIndex = static_cast<int>(i);
  } else {
    Show(noSubscribedPrompt, true);
    const engine::Ref<engine::Object>& other = showSubscribed ? showCustomButton : showSubscribedButton;
    if (engine::EventSystem* es = engine::EventSystem::Current(); es && other) es->SetSelectedGameObject(other.Get());
  }
  // ShowHeadings may have switched buttons on or off, so the navigation is invalidated after that.
  if (AutoNavigation* nav = topPanel.Get()) nav->Invalidate();
  // Needs the entries made by Bind, so it comes last. It also ends up rewriting selectedPath: if
  // the remembered folder wasn't found, the first level's folder takes its place.
  if (l) l->InitialFocus(selectedIndex);
}

void LevelSelectMenu2::ShowSubscribed() {
  if (!MenuSystem::CanInvoke()) return;
  showSubscribed = true;
  Rebind();
}

void LevelSelectMenu2::ShowCustom() {
  if (!MenuSystem::CanInvoke()) return;
  showSubscribed = false;
  Rebind();
}

void LevelSelectMenu2::CustomFolder() {
  if (!MenuSystem::CanInvoke()) return;
  engine::InputField* editor = customFolderEditor.Get();
  if (!editor) return;
  Show(customSubtitle, false);
  editor->GetObject().SetActive(true);
  // Set without notifying, so filling in the present folder doesn't count as a change by the
  // player.
  editor->SetTextWithoutNotify(customFolder ? customFolder->GetText() : CustomDataPath());
  // The keyboard is claimed before the field is activated, so the field never takes input while
  // the menus still react to keys.
  holdsKeyboard_ = true;
  MenuSystem::keyboardState = KeyboardState::TextField;
  editor->ActivateInputField();
}

void LevelSelectMenu2::SubmitCustomFolder() {
  engine::InputField* editor = customFolderEditor.Get();
  if (!editor) return;
  // Trimming makes a text of only spaces count as empty below.
  const std::string text(engine::Trim(editor->GetText()));
  Show(customSubtitle, true);
  // Let go first: ending the edit below reports back here.
  if (holdsKeyboard_) ReleaseKeyboard();
  if (editor->IsFocused()) editor->DeactivateInputField();
  editor->GetObject().SetActive(false);
  if (!text.empty()) {
    // A root that depends on where the game was started from would move between runs.
    std::filesystem::path root(text);
    if (root.is_relative()) root = engine::StorageFolders::ApplicationDataPath() / root;
    // Normalising works on the text alone and doesn't look at the disk: "Mods/../Parts" becomes
    // "Parts" under the data folder.
    const std::string stored = root.lexically_normal().string();
    // Compared with the effective path, so entering the default folder while nothing is stored
    // writes nothing.
    if (stored != CustomDataPath()) SavePrefs::SetString(kWorkshopRootKey, stored);
  }
  // Runs even when the text was empty, which puts the effective path back into the folder label.
  Rebind();
}

std::string LevelSelectMenu2::CustomDataPath() {
  const std::string fallback = (engine::StorageFolders::ApplicationDataPath() / "Workshop").string();
  // The default is worked out on each call and not stored here.
  return SavePrefs::GetString(kWorkshopRootKey, fallback);
}

void LevelSelectMenu2::OpenWorkshop() { (void)MenuSystem::CanInvoke(); }

// ---- Choosing ------------------------------------------------------------------------------------

void LevelSelectMenu2::OnSelect(ListViewItem* item) {
  auto* entry = dynamic_cast<WorkshopMenuItem*>(item);
  if (!entry) return;
  // The old entry is switched off before the new one is switched on, so selecting the same entry
  // again leaves it on.
  if (WorkshopMenuItem* old = selectedMenuItem.Get()) old->SetActive(false);
  selectedMenuItem = entry;
  entry->SetActive(true);
  // The list can report the same entry many times in a row; comparing folders avoids binding the
  // same level again. An entry without a level does go through, and clears the bound level and
  // selectedPath.
  if (!(boundLevel && entry->level && boundLevel->folder == entry->level->folder)) BindLevel(entry->level);
}

void LevelSelectMenu2::OnSubmit(ListViewItem* item) {
  if (!MenuSystem::CanInvoke()) return;
  // Plays the level of the submitted entry itself, which doesn't depend on what is bound.
  if (auto* entry = dynamic_cast<WorkshopMenuItem*>(item)) Play(entry->level);
}

void LevelSelectMenu2::BindLevel(std::shared_ptr<WorkshopLevelMetadata> level) {
  boundLevel = std::move(level);
  // Reads boundLevel because the parameter has just been moved from.
  selectedPath = boundLevel ? boundLevel->folder : std::string();
}

void LevelSelectMenu2::PlayClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (boundLevel) Play(boundLevel);
}

void LevelSelectMenu2::Play(const std::shared_ptr<WorkshopLevelMetadata>& level) {
  if (!level) return;
  switch (mode) {
    case LevelSelectMenuMode::Campaign:
      ScreenServices::launchSinglePlayer(level->workshopId, 0);
      break;
    case LevelSelectMenuMode::Workshop:
      // Set before the launch, so that the game already knows which kind of level it is when the
      // launch begins.
      if (IMenuGame* game = MenuGame::Runner()) game->SetWorkshopLevelIsCustom(!showSubscribed);
      ScreenServices::launchCustomLevel(level->folder);
      break;
    case LevelSelectMenuMode::Multiplayer:
      ScreenServices::changeLobbyLevel(level->workshopId);
      TransitionForward<MultiplayerLobbyMenu>(0.3f, 0.3f);
      break;
    case LevelSelectMenuMode::MultiplayerSettings:
      // The setting keeps the low 32 bits.
      Options::SetLobbyLevel(static_cast<int>(static_cast<uint32_t>(level->workshopId & 0xFFFFFFFFu)));
      TransitionForward<MultiplayerGameSettingsMenu>(0.3f, 0.3f);
      break;
  }
}

void LevelSelectMenu2::BackClick() {
  // Logged before the check below, so a press that is refused shows up in the log too.
  engine::Log::Info("BACKCLICK");
  if (!MenuSystem::CanInvoke()) return;
  engine::Log::Info(std::string("MODE") + ModeName(mode));
  switch (mode) {
    case LevelSelectMenuMode::Campaign:
      TransitionBack<PlayMenu>(0.3f, 0.3f);
      engine::Log::Info("CAMPAIGN");
      break;
    case LevelSelectMenuMode::Workshop:
      TransitionBack<PlayMenu>(0.3f, 0.3f);
      engine::Log::Info("WORKSHOP");
      break;
    case LevelSelectMenuMode::Multiplayer:
      engine::Log::Info("MULTIPLAYER");
      TransitionBack<MultiplayerLobbyMenu>(0.3f, 0.3f);
      break;
    case LevelSelectMenuMode::MultiplayerSettings:
      engine::Log::Info("MULTIPLAYER SETTINGS");
      TransitionBack<MultiplayerGameSettingsMenu>(0.3f, 0.3f);
      break;
  }
}
