#pragma once
// The lobby list: the public lobbies the transport finds, each with its host's name, player
// count and level; choosing one (submit, double click or double tap) joins it, a single click
// only selects it. A new listing keeps the focus on the lobby chosen before, found by its host's
// name, wherever it moved in the order. The friends mode (F or the right trigger) changes only
// the texts and the timing of the progress dialog; Y or the controller's fourth button lists
// again. Also the button legend of the screen and the entry type. Main thread only.
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/LevelPicture.h"
#include "menus/ListView.h"
#include "menus/ListViewItem.h"
#include "menus/LobbyListing.h"
#include "menus/MenuTransition.h"

namespace engine {
class Input;
}

/// One listed lobby on screen. Bound to a std::shared_ptr<LobbyListing>.
class MultiplayerSelectLobbyMenuItem : public ListViewItem {
 public:
  static constexpr const char* kClosedTextID = "MULTIPLAYER/JOIN.Closed";
  static std::string closedText;

  engine::Ref<engine::Text> label, labelPlayers, levelName;
  engine::Ref<engine::RawImage> levelThumbnail;
  std::shared_ptr<LobbyListing> boundData;

  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// `data` must hold a std::shared_ptr<LobbyListing> (std::logic_error otherwise).
  void Bind(int index, std::any data) override;
  /// Host name (plain text), "current/max", and the built-in level's picture and title.
  void DataRefreshed(const LobbyListing& entry);
  /// The player count reads "Closed".
  void DataInvalid();
  static void Localise();
  /// The entry button's on state.
  bool IsActive() const;
  void SetActive(bool on);

 private:
  LevelPicture picture_;
};

/// The input a player works the lobby list with, as far as its legend must name the keys.
enum class LegendInput { Keyboard, Mouse, Pad };

/// The lobby list's button legend: the join prompt, the refresh and the friends prompts, each
/// with the key of the input in use (ShowKeysOf).
class LobbySelectMenuOptions : public engine::Component {
 public:
  struct Keys {
    const char* join;
    const char* refresh;
    const char* friends;
  };
  /// The keys of each input: the keyboard's Enter, Y and F; the mouse's double click on an
  /// entry (Y and F stay the keyboard's); the pad's first and fourth face buttons and its right
  /// trigger.
  static Keys KeysOf(LegendInput input);
  /// Writes the keys of `input` into the glyphs.
  void ShowKeysOf(LegendInput input);

  engine::Ref<engine::Object> JoinGame, FriendGame;
  engine::Ref<engine::Text> RefreshGlyph, JoinGameGlyph, FriendGlyph, RefreshText, JoinGameText, FriendText;

  bool JoinTextShown() const { return JoinGame && JoinGame->ActiveSelf(); }
  void ShowJoinText(bool on) {
    if (engine::Object* o = JoinGame.Get()) o->SetActive(on);
  }
  /// The friends prompt offers the other mode: "MULTIPLAYER/LOBBY.ALL" in friends mode, else
  /// "MENU/PLAYERS/FRIENDS".
  void SetFriendText(bool friendsMode);
  void ShowRefreshText(bool on);
};

class MultiplayerSelectLobbyMenu : public MenuTransition {
 public:
  engine::Ref<engine::Text> titleText, noLobbiesMessage;
  engine::Ref<ListView> list;
  engine::Ref<LobbySelectMenuOptions> lobbySelectMenuOptions;
  /// The listing shown, in the transport's order.
  std::vector<std::shared_ptr<LobbyListing>> items;
  bool showJoinText = false;
  /// The entry to focus once the screen has faded in.
  int selectedIndex = 0;
  engine::Ref<MultiplayerSelectLobbyMenuItem> selectedMenuItem;
  /// The input the legend names now: the pad in controller mode, else the keyboard until the
  /// mouse moves or clicks, and back to the keyboard at its next key.
  LegendInput legendInput = LegendInput::Keyboard;

  /// The list screen has focus (the transport's listing upkeep runs meanwhile).
  static bool InLobbySelectMenu() { return inLobbySelectMenu; }

  /// Installs App's way to this screen (a failed join with "&" comes back here).
  void OnBuilt() override;
  void OnDestroyed() override;
  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnTansitionedIn() override;
  void FrameTick() override;
  /// Follows the input in use into the legend (legendInput).
  void FollowLegendInput(const engine::Input& input);
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  /// Title and empty-list message by mode.
  void SetScreenText();
  /// A new listing of public lobbies: progress shown, the invitation's token cleared, the
  /// transport asked (its answer comes to OnLobbiesListed, again on every change).
  void RebindList();
  /// Shows a listing (see the file comment for the focus rule).
  void OnLobbiesListed(const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& lobbies);
  void RefreshClick();
  /// Flips NetGame::friendly and the legend's friends prompt.
  void ToggleFriendlyGame();
  void OnSelect(ListViewItem* item);
  void OnDeSelect(ListViewItem* item);
  void OnSubmit(ListViewItem* item);
  /// One click selects the entry, more than one joins it.
  void OnPointerClick(ListViewItem* item, int clickCount);
  /// Joins the selected lobby (nothing without one).
  void JoinClick();
  /// Stops the listing, back to the main menu.
  void BackClick();

  /// Shows this screen as a main-menu screen (App's way here after a failed join).
  static void Show();

 private:
  engine::Routine HideInSecond();
  static bool inLobbySelectMenu;
};
