// The player list built from the game's slot template and its legend: one slot shown per listed
// player, names as plain text, the kick button only on the host and never on its own slot, the
// grid's groups of four, the focus stepping back when the focused player leaves, and the legend's
// kick entry.
#include "core/LocalizationManager.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "menus/MultiplayerMenuOptions.h"
#include "menus/PopulatePlayer.h"
#include "menus/UpdatePlayerStatus.h"
#include "tests/menus/RosterFixture.h"

namespace floppet_test {
namespace {

// Adds the slot panel to the roster fixture. The tests fill the session first, build the panel,
// then run frames so that the roster's refresh can list the players before the slots are read.
class PlayerList : public RosterFixture {
 protected:
  /// A panel of eight slots made from templates/PlayerSlot.json, loaded as the game's scenes
  /// load it (on a grid or as a plain column).
  PopulatePlayer& Panel(bool grid = true) {
    // The fragment ends in a comma because it is spliced between two entries of the component
    // array. Left empty, the array is still valid JSON and the panel simply has no grid component.
    const std::string layout = grid ? R"({"type": "engine::GridLayoutGroup", "fields": {"constraint": "FixedRowCount", "constraintCount": 4}},)" : "";
    const std::string text = R"({"objects": [{"name": "PlayerList", "components": [
        {"type": "engine::RectTransform", "fields": {"sizeDelta": [736, 254]}},)" + layout + R"(
        {"type": "AutoNavigation", "fields": {"direction": "Vertical"}},
        {"type": "PopulatePlayer", "fields": {"MaxPlayerCount": 8, "m_PlayerSlotButton": "PlayerSlot", "m_DarkBackground": true}}]}]})";
    // The panel hangs below the canvas, so TearDown's destruction of the canvas takes it along.
    // The count is an EXPECT because ASSERT needs a function returning void; with nothing loaded,
    // at(0) throws instead of handing out a bad reference.
    std::vector<engine::Object*> made = engine::SceneFile::Load(text, "player list", &canvas->GetObject());
    EXPECT_EQ(made.size(), 1u);
    return *made.at(0)->GetComponent<PopulatePlayer>();
  }
  // Gives one flag per slot in list order, so a test can compare the whole row at once. An unset
  // slot reference counts as not shown.
  std::vector<bool> Shown(const PopulatePlayer& p) const {
    std::vector<bool> out;
    for (const auto& s : p.m_arButtonList) out.push_back(s && s->GetObject().ActiveSelf());
    return out;
  }
  // A slot that has no kick button at all counts as not showing one.
  static bool KickShown(const UpdatePlayerStatus& s) { return s.KickButton && s.KickButton->GetObject().ActiveSelf(); }
};

TEST_F(PlayerList, OneSlotShownPerPlayerWithItsNameAsPlainText) {
  Host();
  Join("a", "alice");
  Multiplayer::NetHost* b = Join("b", "bob");
  // The name is replaced after the join but before any frame runs, so the polling below already
  // meets the markup.
  b->players.at(0)->userName = "<color=red>bob</color>";
  PopulatePlayer& panel = Panel();
  ASSERT_EQ(panel.m_arButtonList.size(), 8u);
  // With the default step of 0.05 s this is six frames, enough for the roster to poll and the
  // slots to follow.
  Run(0.3f);
  EXPECT_EQ(Shown(panel), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  const UpdatePlayerStatus& slot = *panel.m_arButtonList[2];
  // Slots follow roster order: the host is 0, alice 1 and bob 2, and the other five of the eight
  // slots stay hidden.
  EXPECT_EQ(slot.GetButtonUserIndex(), 2);
  EXPECT_EQ(slot.PlayerSlotText->GetText(), "<color=red>bob</color>");
  EXPECT_FALSE(slot.PlayerSlotText->SupportRichText()) << "another device's name is no markup";
  EXPECT_EQ(panel.m_arButtonList[0]->PlayerSlotText->GetText(), "me");
  // The panel is loaded with m_DarkBackground set and no slot has been highlighted, hence the dark
  // background's plain colour.
  EXPECT_EQ(panel.m_arButtonList[0]->PlayerSlotText->GetColor(), UpdatePlayerStatus::kOnDark);
}

TEST_F(PlayerList, APlayerWithoutANameShowsTheJoiningText) {
  Host();
  Multiplayer::NetHost* a = Join("a", "alice");
  a->players.at(0)->userName = "";
  PopulatePlayer& panel = Panel();
  Run(0.3f);
  // Both sides go through the same localisation key, so the check does not depend on the wording
  // in the table.
  EXPECT_EQ(panel.m_arButtonList[1]->PlayerSlotText->GetText(), ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/JOINING"));
}

TEST_F(PlayerList, TheHostSeesAKickButtonOnEverySlotButItsOwn) {
  Host();
  Join("a", "alice");
  Join("b", "bob");
  PopulatePlayer& panel = Panel();
  Run(0.3f);
  EXPECT_FALSE(KickShown(*panel.m_arButtonList[0]));
  EXPECT_TRUE(KickShown(*panel.m_arButtonList[1]));
  EXPECT_TRUE(KickShown(*panel.m_arButtonList[2]));

  // The kick button's click kicks that slot's player.
  MenuSystem::state = MenuSystemState::PauseMenu;  // a menu shows the list
  MenuSystem::timeSinceLast = 1;                   // and the action gate is open
  panel.m_arButtonList[2]->KickUser();
  EXPECT_TRUE(transport.Disconnected("b"));
  EXPECT_FALSE(transport.Disconnected("a"));

  // A device that does not host shows none.
  Multiplayer::NetGame::isServer = false;
  panel.UpdateAllPlayerSlots();
  for (const auto& s : panel.m_arButtonList) EXPECT_FALSE(KickShown(*s));
  Multiplayer::NetGame::isServer = true;
}

TEST_F(PlayerList, AGridMakesOneGroupUpToFourPlayersAndTwoFromFive) {
  Host();
  PopulatePlayer& panel = Panel();
  ASSERT_TRUE(panel.m_bIsGridList);
  ASSERT_TRUE(panel.m_NavigationObject);
  // No frame has run yet, so the panel must have found its grid and its navigation while loading.
  // The group size matches the constraintCount of 4 in the layout.
  EXPECT_TRUE(panel.m_NavigationObject->fixedItemsPerGroup);
  EXPECT_EQ(panel.m_NavigationObject->ItemsPerGroup(), 4);
  const char* ids[] = {"a", "b", "c", "d"};
  // Three joins plus the host make four players, which exactly fill one group. The fourth id is
  // kept back: its join makes five, and the fifth player opens a second group.
  for (int i = 0; i < 3; ++i) Join(ids[i], ids[i]);
  Run(0.3f);
  ASSERT_EQ(roster->GetChatUserCount(), 4);
  EXPECT_EQ(panel.m_NavigationObject->GroupCount(), 1);
  Join("d", "d");
  Run(0.3f);
  ASSERT_EQ(roster->GetChatUserCount(), 5);
  EXPECT_EQ(panel.m_NavigationObject->GroupCount(), 2);

  // The second panel stands beside the first on the same canvas. Without a GridLayoutGroup it must
  // not take over the fixed group size.
  PopulatePlayer& list = Panel(false);
  EXPECT_FALSE(list.m_bIsGridList);
  EXPECT_FALSE(list.m_NavigationObject->fixedItemsPerGroup);
}

TEST_F(PlayerList, WhenTheFocusedPlayerLeavesTheFocusStepsBackOneSlot) {
  Host();
  for (const char* id : {"a", "b", "c"}) Join(id, id);
  PopulatePlayer& panel = Panel();
  Run(0.3f);
  ASSERT_EQ(roster->GetChatUserCount(), 4);
  // Slot 3 is the last one shown, belonging to "c". When "c" goes, three players fill slots 0 to 2
  // and slot 3 is hidden, so the focus has to land on slot 2.
  events->SetSelectedGameObject(&panel.m_arButtonList[3]->GetObject());
  game->OnDisconnect("c", false);
  Run(0.3f);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &panel.m_arButtonList[2]->GetObject());
}

TEST_F(PlayerList, WithoutARosterThePanelWarnsAndStaysEmpty) {
  engine.Destroy(roster->GetObject());
  // The frame lets the destruction take effect before Instance is checked. From here on the
  // fixture's roster pointer must not be used; TearDown does not touch it.
  Frame();
  ASSERT_EQ(ChatManager::Instance, nullptr);
  PopulatePlayer& panel = Panel();
  Frame();
  EXPECT_TRUE(Logged("Chat Manager Null"));
  // Index 12 lies beyond the eight slots, and there is no roster to look it up in either; the call
  // has to report this and return.
  panel.UpdatePlayer(12);
  EXPECT_TRUE(Logged("PlayerIndex not pointing to a player."));
  // This component is added by hand, so no template is set. It must log that and make no slots,
  // without waiting for a frame.
  PopulatePlayer& bare = engine.CreateObject("Bare", &canvas->GetObject()).AddComponent<PopulatePlayer>();
  EXPECT_TRUE(bare.m_arButtonList.empty());
  EXPECT_TRUE(Logged("no player slot template is set"));
}

class Legend : public PlayerList {
 protected:
  // Wires a legend by hand below the canvas. All references are set before the tests run a frame.
  // With `complete` false the mute entry is never made and its three references stay unset.
  MultiplayerMenuOptions& Build(bool complete = true) {
    engine::Object& o = engine.CreateObject("PlayerActions", &canvas->GetObject());
    MultiplayerMenuOptions& m = o.AddComponent<MultiplayerMenuOptions>();
    // Makes one entry object with a label and a glyph as children, and stores all three in the
    // references passed in.
    auto entry = [&](const char* name, engine::Ref<engine::Object>& e, engine::Ref<engine::Text>& label, engine::Ref<engine::Text>& glyph) {
      engine::Object& x = engine.CreateObject(name, &o);
      e = &x;
      label = &engine.CreateObject("Label", &x).AddComponent<engine::Text>();
      glyph = &engine.CreateObject("Glyph", &x).AddComponent<engine::Text>();
    };
    if (complete) entry("Mute", m.MutePlayer, m.MutePlayerText, m.MutePlayerGlyph);
    entry("Profile", m.ViewProfile, m.ViewProfileText, m.ViewProfileGlyph);
    entry("Kick", m.KickPlayer, m.KickPlayerText, m.KickPlayerGlyph);
    // The kick entry alone has a second label. It is parented to the entry, so this must come
    // after the entry was made.
    m.KickPlayerText2 = &engine.CreateObject("Label2", m.KickPlayer.Get()).AddComponent<engine::Text>();
    return m;
  }
};

TEST_F(Legend, TheKickEntryShowsOnTheHostForEverySlotButTheFirst) {
  App::SetState(AppSate::ServerLobby);
  Host();
  Join("a", "alice");
  Join("b", "bob");
  PopulatePlayer& panel = Panel();
  MultiplayerMenuOptions& legend = Build();
  Run(0.3f);
  EXPECT_FALSE(legend.KickPlayerText2->Enabled()) << "the second kick label starts off";
  const bool expected[] = {false, true, true};
  for (int i = 0; i < 3; ++i) {
    // Stands in for the focus moving to slot i. Each call highlights the new slot and returns the
    // one before it to its plain colour, so after the loop only slot 2 is still highlighted.
    legend.OnButtonUpdate(&panel.m_arButtonList[static_cast<size_t>(i)]->GetObject());
    EXPECT_EQ(legend.KickPlayer->ActiveSelf(), expected[i]) << "slot " << i;
    EXPECT_TRUE(legend.ShouldShow());
    EXPECT_EQ(panel.m_arButtonList[static_cast<size_t>(i)]->PlayerSlotText->GetColor(), UpdatePlayerStatus::kHighlighted);
  }
  EXPECT_EQ(panel.m_arButtonList[0]->PlayerSlotText->GetColor(), UpdatePlayerStatus::kOnDark) << "the former focus is drawn plain";
  EXPECT_EQ(legend.KickPlayerText->GetText(), ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/KICKPLAYER"));
  // The second label carries the same text even while it is disabled.
  EXPECT_EQ(legend.KickPlayerText2->GetText(), legend.KickPlayerText->GetText());
  EXPECT_EQ(legend.MutePlayerGlyph->GetText(), "*");
  EXPECT_EQ(legend.MutePlayerText->GetText(), ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/UNMUTEPLAYER")) << "everyone is muted";

  legend.OnButtonUpdate(&legend.GetObject());  // something that is no slot
  EXPECT_FALSE(legend.ShouldShow());
  EXPECT_FALSE(legend.KickPlayer->ActiveSelf());
}

TEST_F(Legend, OnAClientTheKickEntryNeverShows) {
  // The session below still hosts so that the roster fills; it is the app state that makes this
  // device a client. Slot 1, which offers the kick under ServerLobby, must not do so here.
  App::SetState(AppSate::ClientLobby);
  Host();
  Join("a", "alice");
  PopulatePlayer& panel = Panel();
  MultiplayerMenuOptions& legend = Build();
  Run(0.3f);
  for (int i = 0; i < 2; ++i) {
    legend.OnButtonUpdate(&panel.m_arButtonList[static_cast<size_t>(i)]->GetObject());
    EXPECT_FALSE(legend.KickPlayer->ActiveSelf()) << "slot " << i;
  }
}

TEST_F(Legend, ARecentlyKickedNameIsShownAsPlainText) {
  MultiplayerMenuOptions& legend = Build();
  Frame();
  // The name is set directly, with no session or kick behind it. The test searches for it inside
  // the label because the label may hold more text than the name.
  ChatManager::sRecentlyKickedPlayerName = "<b>mallory</b>";
  legend.SetEKickState(MultiplayerMenuOptions::KickState::RecentlyKicked);
  EXPECT_TRUE(legend.KickPlayer->ActiveSelf());
  EXPECT_NE(legend.KickPlayerText->GetText().find("<b>mallory</b>"), std::string::npos);
  EXPECT_FALSE(legend.KickPlayerText->SupportRichText());
  EXPECT_FALSE(legend.KickPlayerText2->SupportRichText());
}

TEST_F(Legend, AMissingEntryIsReportedAndTheOthersStillWork) {
  Host();
  PopulatePlayer& panel = Panel();
  MultiplayerMenuOptions& legend = Build(false);
  Run(0.3f);
  // The missing mute entry must only be logged; the update has to carry on and still fill the
  // profile entry.
  legend.OnButtonUpdate(&panel.m_arButtonList[0]->GetObject());
  EXPECT_TRUE(Logged("MUTE TEXT OBJECT MISSING !!"));
  EXPECT_EQ(legend.ViewProfileText->GetText(), ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/VIEWPLAYERPROFILE"));
}

TEST_F(PlayerList, ASlotNameIsWhiteWhenFocusedElseReadableOnItsBackground) {
  struct Case {
    bool highlighted, darkBackground;
    engine::Color color;
  };
  engine::Object& o = engine.CreateObject("Slot", &canvas->GetObject());
  UpdatePlayerStatus& slot = o.AddComponent<UpdatePlayerStatus>();
  slot.PlayerSlotText = &engine.CreateObject("Name", &o).AddComponent<engine::Text>();
  // Highlighting wins over the background, so both highlighted cases give white. Otherwise a dark
  // background gives light grey (0.85) and a light one black.
  for (const Case& c : {Case{true, true, {1, 1, 1, 1}}, Case{true, false, {1, 1, 1, 1}},
                        Case{false, true, {0.85f, 0.85f, 0.85f, 1}}, Case{false, false, {0, 0, 0, 1}}}) {
    SCOPED_TRACE(testing::Message() << "highlighted " << c.highlighted << ", dark " << c.darkBackground);
    // The background flag is set before SetColor, which picks the colour from it; setting it
    // afterwards would test the previous case's background.
    slot.m_DarkBackground = c.darkBackground;
    slot.SetColor(c.highlighted);
    EXPECT_EQ(slot.PlayerSlotText->GetColor(), c.color);
  }
}

}  // namespace
}  // namespace floppet_test
