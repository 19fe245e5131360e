/*
 * Lists the lobbies the transport reports, tracks which one is selected, and joins or refreshes on
 * request. On focus the screen wires the list's callbacks and asks for a listing; the answer
 * reaches OnLobbiesListed, which binds the entries and restores the selection. List events update
 * selectedMenuItem, which JoinClick reads, and showJoinText, which FrameTick passes to the legend.
 * NetGame::friendly selects the screen texts and how the progress dialog is closed. The entries
 * draw one LobbyListing each, and the legend shows the keys of the input device last used.
 */
#include "menus/MultiplayerSelectLobbyMenu.h"

#include <stdexcept>

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "menus/DialogOverlay.h"
#include "menus/Dialogs.h"
#include "menus/MainMenu.h"
#include "menus/MenuButton.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/transport/NetTransportSkiff.h"

using Multiplayer::NetGame;

// Shared by all entries, so it is translated once and not per row.
std::string MultiplayerSelectLobbyMenuItem::closedText;
bool MultiplayerSelectLobbyMenu::inLobbySelectMenu = false;

namespace {

Multiplayer::NetTransport* Transport() { return NetGame::instance ? NetGame::instance->transport : nullptr; }

}  // namespace

// ---- entry ---------------------------------------------------------------------------------------

void MultiplayerSelectLobbyMenuItem::Localise() { closedText = Dialogs::T(kClosedTextID); }

void MultiplayerSelectLobbyMenuItem::OnFirstFrame() {
  // A filled text means an earlier entry has already done this work.
  if (!closedText.empty()) return;
  Localise();
  // Only one subscription is made for the whole program, however many entries are created. The
  // handler captures nothing, so it stays valid after the entry that subscribed it is destroyed.
  static bool subscribed = false;
  if (!subscribed) {
    subscribed = true;
    LocalizationManager::OnLocalisation().Subscribe([] { Localise(); });
  }
}

void MultiplayerSelectLobbyMenuItem::OnDestroyed() { picture_.Release(); }

void MultiplayerSelectLobbyMenuItem::Bind(int index, std::any data) {
  ListViewItem::Bind(index, data);
  // The any must hold exactly this shared_ptr type; another type gives a null result here. That
  // case and an empty shared_ptr both throw below.
  const auto* held = std::any_cast<std::shared_ptr<LobbyListing>>(&data);
  if (!held || !*held) throw std::logic_error("MultiplayerSelectLobbyMenuItem is bound to a lobby");
  // Shares ownership, so the listing stays alive for this entry even when the screen replaces its
  // items.
  boundData = *held;
  DataRefreshed(*boundData);
}

void MultiplayerSelectLobbyMenuItem::DataRefreshed(const LobbyListing& entry) {
  if (engine::Text* t = label.Get()) {
    // The name comes from another machine: shown exactly as typed, no markup applied.
    t->SetSupportRichText(false);
    t->SetText(entry.name);
  }
  if (engine::Text* t = labelPlayers.Get()) t->SetText(entry.PlayersText());
  // Stays null for a negative index, a missing repository or an unknown level, and the picture is
  // then shown without a level. An index of 3 looks up "builtin:3".
  std::shared_ptr<WorkshopLevelMetadata> level;
  if (WorkshopRepository* repo = WorkshopRepository::instance; repo && entry.levelIndex >= 0)
    level = repo->levelRepo.GetItem("builtin:" + std::to_string(entry.levelIndex));
  picture_.Show(level, levelThumbnail.Get(), levelName.Get());
}

void MultiplayerSelectLobbyMenuItem::DataInvalid() {
  // Only the player count gives way to the closed text; the lobby's name and picture stay.
  if (engine::Text* t = labelPlayers.Get()) t->SetText(closedText);
}

bool MultiplayerSelectLobbyMenuItem::IsActive() const {
  // The chosen state lives in the MenuButton, not in this class, so an entry without that
  // component is never active.
  const auto* b = GetObject().GetComponent<MenuButton>();
  return b && b->IsOn();
}

void MultiplayerSelectLobbyMenuItem::SetActive(bool on) {
  auto* b = GetObject().GetComponent<MenuButton>();
  if (!b) return;
  b->SetIsOn(on);
  // An entry of a list draws no button states of its own: the chosen lobby is tinted here.
  if (engine::Graphic* g = b->TargetGraphic()) g->SetColor(on ? highlightColor : normalColor);
}

// ---- legend --------------------------------------------------------------------------------------

void LobbySelectMenuOptions::SetFriendText(bool friendsMode) {
  // The text names the mode a toggle would switch to: with friends mode on it offers all lobbies,
  // and the reverse.
  if (engine::Text* t = FriendText.Get()) t->SetText(Dialogs::T(friendsMode ? "MULTIPLAYER/LOBBY.ALL" : "MENU/PLAYERS/FRIENDS"));
}

LobbySelectMenuOptions::Keys LobbySelectMenuOptions::KeysOf(LegendInput input) {
  switch (input) {
    case LegendInput::Pad: return {"A", "Y", "RT"};
    case LegendInput::Mouse: return {"Dbl-click", "Y", "F"};
    // Shares the return after the switch, which also covers a value outside the enum.
    case LegendInput::Keyboard: break;
  }
  return {"Enter", "Y", "F"};
}

void LobbySelectMenuOptions::ShowKeysOf(LegendInput input) {
  const Keys keys = KeysOf(input);
  if (engine::Text* t = JoinGameGlyph.Get()) t->SetText(keys.join);
  if (engine::Text* t = RefreshGlyph.Get()) t->SetText(keys.refresh);
  if (engine::Text* t = FriendGlyph.Get()) t->SetText(keys.friends);
}

void LobbySelectMenuOptions::ShowRefreshText(bool on) {
  if (engine::Text* t = RefreshGlyph.Get()) t->SetEnabled(on);
  if (engine::Text* t = RefreshText.Get()) t->SetEnabled(on);
}

// ---- screen --------------------------------------------------------------------------------------

void MultiplayerSelectLobbyMenu::Show() { MenuSystem::ShowMainMenu<MultiplayerSelectLobbyMenu>(false); }

void MultiplayerSelectLobbyMenu::OnBuilt() {}

void MultiplayerSelectLobbyMenu::OnDestroyed() {
  if (inLobbySelectMenu) inLobbySelectMenu = false;
}

void MultiplayerSelectLobbyMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  if (ListView* l = list.Get()) {
    // The callbacks hold a bare pointer to this screen and are replaced on each focus. They are
    // set before RebindList, since binding and focusing entries can already raise them.
    l->onSelect = [this](ListViewItem* item) { OnSelect(item); };
    l->onSubmit = [this](ListViewItem* item) { OnSubmit(item); };
    l->onDeSelect = [this](ListViewItem* item) { OnDeSelect(item); };
    l->onPointerClick = [this](ListViewItem* item, int clicks) { OnPointerClick(item, clicks); };
  }
  SetScreenText();
  // Only pad or keyboard can be told at this point; FollowLegendInput switches to the mouse keys
  // once the pointer is used.
  legendInput = MenuSystem::instance && MenuSystem::instance->UseControllerInput() ? LegendInput::Pad : LegendInput::Keyboard;
  if (LobbySelectMenuOptions* o = lobbySelectMenuOptions.Get()) o->ShowKeysOf(legendInput);
  inLobbySelectMenu = true;
  RebindList();
}

// Drops the entries and the selection but keeps selectedIndex, which OnTansitionedIn uses to focus
// an item.
void MultiplayerSelectLobbyMenu::OnLostFocus() {
  inLobbySelectMenu = false;
  if (ListView* l = list.Get()) l->Clear();
  items.clear();
  selectedMenuItem = nullptr;
  showJoinText = false;
}

void MultiplayerSelectLobbyMenu::OnTansitionedIn() {
  MenuSystem::FocusOnMouseOver(false);
  if (ListView* l = list.Get()) l->FocusItem(selectedIndex);
}

void MultiplayerSelectLobbyMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void MultiplayerSelectLobbyMenu::SetScreenText() {
  const bool friends = NetGame::friendly;
  if (engine::Text* t = titleText.Get()) t->SetText(Dialogs::T(friends ? "MULTIPLAYER/JOIN.Title" : "MULTIPLAYER/MULTIPLAYER.JOIN.Mobile"));
  if (engine::Text* t = noLobbiesMessage.Get()) t->SetText(Dialogs::T(friends ? "MULTIPLAYER/JOIN.NoFriends" : "MULTIPLAYER/JOIN.NoServers"));
}

void MultiplayerSelectLobbyMenu::RebindList() {
  Dialogs::ShowListGamesProgress();
  // The cast yields null for any other kind of transport, which then needs no search token
  // cleared.
  Multiplayer::NetTransport* transport = Transport();
  // A listing shows public lobbies: no invitation's token narrows it.
  if (auto* skiff = dynamic_cast<Multiplayer::NetTransportSkiff*>(transport)) skiff->SetSearchTokenAndPassword("", "");
  if (transport) {
    // The answer can come after the screen is destroyed. The Ref then gives null and the answer is
    // dropped, where a captured bare pointer would dangle.
    engine::Ref<MultiplayerSelectLobbyMenu> self(this);
    try {
      transport->ListLobbies([self](const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& lobbies) {
        if (MultiplayerSelectLobbyMenu* menu = self.Get()) menu->OnLobbiesListed(lobbies);
      });
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Lobby listing failed: ") + e.what());
      // An empty result takes the normal path, so a failed or impossible listing shows the
      // no-lobbies message.
      OnLobbiesListed({});
    }
  } else {
    OnLobbiesListed({});
  }
  // In friends mode OnLobbiesListed leaves the progress dialog alone, and this routine closes it
  // after one second, whether or not an answer has come.
  if (NetGame::friendly) StartRoutine(HideInSecond());
}

engine::Routine MultiplayerSelectLobbyMenu::HideInSecond() {
  // Unscaled time, so a changed or stopped game time scale does not hold the dialog open.
  co_await engine::SecondsUnscaled(1.0);
  Dialogs::HideProgress(nullptr, 0);
}

void MultiplayerSelectLobbyMenu::OnLobbiesListed(const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& lobbies) {
  if (!NetGame::friendly) Dialogs::HideProgress(nullptr, 0);
  std::shared_ptr<LobbyListing> remembered;
  // Taken before the list is bound again, because binding replaces what the entries show. The
  // shared_ptr keeps the old listing alive for the name comparison below.
  if (MultiplayerSelectLobbyMenuItem* old = selectedMenuItem.Get()) remembered = old->boundData;
  // The old entries go with the new binding; until a lobby is selected again there is none.
  selectedMenuItem = nullptr;
  items = LobbyListing::FromAll(lobbies);
  ListView* l = list.Get();
  if (l) {
    const bool controller = MenuSystem::instance && MenuSystem::instance->UseControllerInput();
    l->Bind(items, false, controller);
  }
  if (items.empty()) {
    if (engine::Text* t = noLobbiesMessage.Get()) t->GetObject().SetActive(true);
    showJoinText = false;
    return;
  }
  if (engine::Text* t = noLobbiesMessage.Get()) t->GetObject().SetActive(false);
  if (!remembered) {
    selectedIndex = 0;
    if (l) l->FocusItem(0);
    return;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    // The selection is restored by name, since a refresh may reorder the lobbies: if the
    // remembered name is now third, index 2 is focused. Of several lobbies with the same name the
    // first one wins.
    if (items[i]->name != remembered->name) continue;
    selectedIndex = static_cast<int>(i);
    if (l) l->FocusItem(selectedIndex);
    return;
  }
}

void MultiplayerSelectLobbyMenu::RefreshClick() {
  // The texts are set again because the friends mode may have been toggled since the last listing.
  SetScreenText();
  RebindList();
}

void MultiplayerSelectLobbyMenu::ToggleFriendlyGame() {
  // Changes only the flag and the legend; the list itself follows when the caller refreshes.
  NetGame::friendly = !NetGame::friendly;
  if (LobbySelectMenuOptions* o = lobbySelectMenuOptions.Get()) o->SetFriendText(NetGame::friendly);
}

void MultiplayerSelectLobbyMenu::OnSelect(ListViewItem* item) {
  auto* entry = dynamic_cast<MultiplayerSelectLobbyMenuItem*>(item);
  if (!entry) return;
  // Only one entry may be tinted, so the previous one is switched off first. Selecting the same
  // entry again skips this.
  if (MultiplayerSelectLobbyMenuItem* old = selectedMenuItem.Get(); old && old != entry) old->SetActive(false);
  selectedMenuItem = entry;
  entry->SetActive(true);
  // Just records the wish; FrameTick applies it to the legend. Without a legend it stays false.
  showJoinText = lobbySelectMenuOptions && entry->IsActive();
}

// Removes the tint and the join hint but keeps selectedMenuItem, so a later JoinClick still has
// its lobby.
void MultiplayerSelectLobbyMenu::OnDeSelect(ListViewItem*) {
  MultiplayerSelectLobbyMenuItem* selected = selectedMenuItem.Get();
  if (selected) selected->SetActive(false);
  showJoinText = selected && selected->IsActive();
}

void MultiplayerSelectLobbyMenu::OnSubmit(ListViewItem* item) {
  // An item that is not a lobby entry gives null here, and JoinClick then does nothing.
  selectedMenuItem = dynamic_cast<MultiplayerSelectLobbyMenuItem*>(item);
  JoinClick();
}

void MultiplayerSelectLobbyMenu::OnPointerClick(ListViewItem* item, int clickCount) {
  // A single click only focuses the item; the second click of a double-click joins. A null item
  // leaves the earlier selection in place for the join.
  if (clickCount > 1) {
    if (auto* entry = dynamic_cast<MultiplayerSelectLobbyMenuItem*>(item)) selectedMenuItem = entry;
    JoinClick();
    return;
  }
  if (ListView* l = list.Get(); l && item) l->FocusItem(item);
}

void MultiplayerSelectLobbyMenu::JoinClick() {
  if (!MenuSystem::CanInvoke()) return;
  MultiplayerSelectLobbyMenuItem* selected = selectedMenuItem.Get();
  // The entry may have been destroyed or never bound, so both are checked before its lobby id is
  // read.
  if (!selected || !selected->boundData) return;
  // A listing may still be running, and its progress dialog must not stay up over the join.
  Dialogs::HideProgress(nullptr, 0);
  ScreenServices::joinGame(selected->boundData->lobbyId);
}

void MultiplayerSelectLobbyMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  Dialogs::HideProgress(nullptr, 0);
  // Tells the transport to let go of its session before the screen that drives LobbyUpdate goes
  // away.
  if (Multiplayer::NetTransport* t = Transport()) t->LeaveGame();
  TransitionBack<MainMenu>(0.3f, 0.3f);
}

void MultiplayerSelectLobbyMenu::FollowLegendInput(const engine::Input& input) {
  // Works out the device in order of priority: controller mode first, then any pointer press,
  // movement or scroll, then a key. With none of these the legend keeps its last state, except
  // that pad falls back to keyboard once controller mode is off. Pressing a key while the mouse
  // keys are shown, for example, switches the join hint from "Dbl-click" to "Enter".
  const engine::Mouse& mouse = input.GetMouse();
  const bool pointer = mouse.GetButtonDown(engine::MouseButton::Left) || mouse.MotionDelta() != engine::Vector2{} ||
                       mouse.ScrollDelta() != engine::Vector2{};
  LegendInput now = legendInput;
  if (MenuSystem::instance && MenuSystem::instance->UseControllerInput()) now = LegendInput::Pad;
  else if (pointer) now = LegendInput::Mouse;
  else if (input.AnyKeyDown() || now == LegendInput::Pad) now = LegendInput::Keyboard;
  // The glyph texts are rewritten only on a change, not every frame.
  if (now == legendInput) return;
  legendInput = now;
  if (LobbySelectMenuOptions* o = lobbySelectMenuOptions.Get()) o->ShowKeysOf(legendInput);
}

void MultiplayerSelectLobbyMenu::FrameTick() {
  MenuTransition::FrameTick();
  // While a dialog is up only the base tick runs: the transport is not updated and the shortcuts
  // below are ignored.
  if (DialogOverlay::IsOn()) return;
  // Comes before the input checks, so the transport keeps being updated even when no input can be
  // read.
  if (inLobbySelectMenu)
    if (Multiplayer::NetTransport* t = Transport()) t->LobbyUpdate();
  // Compares with what the legend shows now, so the join text is touched only when it differs.
  if (LobbySelectMenuOptions* o = lobbySelectMenuOptions.Get(); o && o->JoinTextShown() != showJoinText) o->ShowJoinText(showJoinText);
  // The letters Y and F are shortcuts here, so they are not read while a keyboard state is set.
  if (!engine::Input::HasInstance() || MenuSystem::keyboardState != KeyboardState::None) return;
  if (!MenuSystem::instance || MenuSystem::instance->activeMenu.Get() != this) return;
  engine::Input& input = engine::Input::Instance();
  FollowLegendInput(input);
  const engine::InputDevice& device = input.ActiveDevice();
  if (device.GetControl(engine::InputControlType::Action4).WasPressed() || input.GetKeyDown(engine::KeyCode::Y)) RefreshClick();
  if (device.GetControl(engine::InputControlType::RightTrigger).WasPressed() || input.GetKeyDown(engine::KeyCode::F)) {
    // The toggle must come first, since RefreshClick reads the new mode for both the texts and the
    // listing.
    ToggleFriendlyGame();
    RefreshClick();
  }
}
