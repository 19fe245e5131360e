#pragma once
// A player-list panel: MaxPlayerCount slots (UpdatePlayerStatus) made from the slot template at
// build time, one shown per roster entry (ChatManager) and the rest hidden, refilled whenever
// the roster changes. A panel that lays its slots out on a grid (a GridLayoutGroup) navigates in
// groups of 4: one group up to 4 players, two from 5. When the focused player leaves, the focus
// steps back one slot. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/AutoNavigation.h"
#include "menus/UpdatePlayerStatus.h"

struct ChatUserEventArgs;

class PopulatePlayer : public engine::Component {
 public:
  /// Slots on a grid panel per navigation group.
  static constexpr int kItemsPerGroup = 4;

  int MaxPlayerCount = 8;
  /// The slots, in panel order (inactive ones included).
  std::vector<engine::Ref<UpdatePlayerStatus>> m_arButtonList;
  engine::Ref<AutoNavigation> m_NavigationObject;
  bool m_bIsGridList = false;
  /// The template the slots are made from (templates/<name>.json); empty: none.
  std::string m_PlayerSlotButton;
  /// The panel's background is dark (the slots' idle text is grey, not black).
  bool m_DarkBackground = false;

  /// Makes the slots, collects them and sets up the navigation.
  void OnBuilt() override;
  /// Subscribes to the roster and fills the slots ("Chat Manager Null" without a roster).
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void AddButton();
  /// Shows and fills a slot per roster entry, hides the rest, then UpdateNavigation.
  void UpdateAllPlayerSlots();
  /// Fills slot PlayerIndex from the roster (the "joining" text for an empty name).
  void UpdatePlayer(int PlayerIndex);
  /// Group count of a grid panel, a fresh navigation, and the focus back one slot when the
  /// focused player left.
  void UpdateNavigation();
  void EOnChatListUpdated() { UpdateAllPlayerSlots(); }
  void EOnChatUserUpdated(const ChatUserEventArgs& args);

 private:
  engine::Event<>::Token listToken_ = 0;
  engine::Event<const ChatUserEventArgs&>::Token userToken_ = 0;
  bool subscribed_ = false;
};
