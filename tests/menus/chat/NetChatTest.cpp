// The chat overlay: player numbers and the commands of the host and of a client, what a received
// line looks like on the panel, the panel's crop to its rectangle, and typed lines.
#include "menus/chat/NetChat.h"

#include <gtest/gtest.h>

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuSystem.h"
#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

using TestUtil::ChatBytes;
using TestUtil::Message;
using TestUtil::Over;
using TestUtil::SentPacket;
using TestUtil::ServerHelo;
using TestUtil::StreamPtr;

class ChatFixture : public TestUtil::SessionFixture {
 protected:
  NetChat* chat = nullptr;
  engine::Text* label = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    SessionFixture::SetUp();
    NetChat::ResetStatics();
    engine::Object& canvas = engine.CreateObject("ChatCanvas");
    canvas.AddComponent<engine::Canvas>();
    engine::RectTransform& box = engine::RectOf(engine.CreateObject("Text", &canvas));
    box.SetSizeDelta({600, 400});
    label = &box.GetObject().AddComponent<engine::Text>();
    label->SetFontSize(16);
    engine::Object& o = engine.CreateObject("NetChat");
    chat = &o.AddComponent<NetChat>();
    chat->colors = {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1), engine::Color(0, 0, 1, 0.5f)};
    chat->text = label;
    o.SetActive(false);
    o.SetActive(true);  // registers the commands with the fields set
  }
  void TearDown() override {
    NetChat::ResetStatics();
    SessionFixture::TearDown();
  }

  /// The lines printed since the last call (the panel is emptied).
  std::vector<std::string> Printed() {
    std::vector<std::string> out;
    std::string c = NetChat::Contents();
    for (size_t at = 0; !c.empty();) {
      size_t end = c.find("\r\n", at);
      out.push_back(c.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    ClearPanel();
    return out;
  }
  void ClearPanel() {
    // The panel clears itself once no network game runs; in between, a frame with no game.
    const bool started = NetGame::isNetStarted;
    NetGame::isNetStarted = false;
    chat->FrameTick();
    NetGame::isNetStarted = started;
  }
  /// A client of a host that gave it id 3, with two other clients (ids 4 and 5) announced.
  void JoinAsClient() {
    game->JoinGame({});
    Receive("SERVER", ServerHelo(false, VersionDisplay::netCode, 3));
    Receive("SERVER", Message(NetMsgId::AddHost, [](NetStream& s) {
      for (auto [id, name] : {std::pair<uint32_t, const char*>{4, "other"}, {3, "me"}, {5, "third"}}) {
        s.WriteNetId(id);
        s.Write(std::string(name));
      }
      s.WriteNetId(0);
    }));
    ASSERT_TRUE(NetGame::isClient);
  }
  std::vector<std::string> ChatSentTo(const std::string& to) { return TestUtil::ChatLinesTo(transport, to); }
};

TEST_F(ChatFixture, HostNumbersItselfFirstAndGuardsItsCommands) {
  Host();
  NetHost* a = Join("a");
  NetHost* b = Join("b");
  ASSERT_TRUE(a && b);
  Printed();
  const std::vector<std::string> list = {"1 me ", "2 a ", "3 b "};
  struct Row {
    const char* line;
    std::vector<std::string> printed;
  } rows[] = {
      {"/list", list},
      {"/mute 1", {"Can't mute self"}},
      {"/mute 0", {"No player with number 0", list[0], list[1], list[2]}},
      {"/mute -3", {"No player with number -3", list[0], list[1], list[2]}},
      {"/mute abc", {"No player with number 0", list[0], list[1], list[2]}},
      {"/mute 4", {"No player with number 4", list[0], list[1], list[2]}},
      {"/mute 2 3", {}},
      {"/mute 3", {"3 b muted"}},
      {"/list", {"1 me ", "2 a ", "3 b muted"}},
      {"/mute 3", {"3 b un-muted"}},
      {"/kick 1", {"Can't kick self"}},
      {"/guns", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    NetChat::Submit(r.line);
    EXPECT_EQ(Printed(), r.printed);
  }
  EXPECT_FALSE(transport.Disconnected("a"));
  NetChat::Submit("/kick 2");
  EXPECT_TRUE(transport.Disconnected("a"));
  EXPECT_NE(std::find(NetGame::kickedUsers.begin(), NetGame::kickedUsers.end(), "a"), NetGame::kickedUsers.end());
  EXPECT_FALSE(transport.Disconnected("b"));
}

TEST_F(ChatFixture, ClientMutesTheHostButKicksNobody) {
  JoinAsClient();
  Printed();
  const std::vector<std::string> list = {"1 the host ", "2 other ", "3 me ", "4 third "};
  struct Row {
    const char* line;
    std::vector<std::string> printed;
  } rows[] = {
      {"/list", list},
      {"/mute 3", {"Can't mute self"}},
      {"/kick 2", {"Command only works on a host"}},
      {"/kick", {"Command only works on a host"}},
      {"/mute 1", {"1 the host muted"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    NetChat::Submit(r.line);
    EXPECT_EQ(Printed(), r.printed);
  }
  // Reached by another way than a typed line, kick still refuses on a client.
  NetChat::OnKick(std::string("2"));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Command only works on a host"}));
  EXPECT_TRUE(transport.disconnected.empty());
  // The host's lines are now dropped here, and only here: nothing was sent about it.
  EXPECT_TRUE(ChatSentTo("SERVER").empty());
  Receive("SERVER", ChatBytes(0, "the host", "hello"));
  EXPECT_TRUE(Printed().empty());
  Receive("SERVER", ChatBytes(4, "other", "hi"));
  EXPECT_EQ(Printed().size(), 1u);
  Receive("SERVER", ChatBytes(9, "ghost", "boo"));
  EXPECT_TRUE(Printed().empty()) << "no ready peer with that id";
  EXPECT_EQ(NetChat::ClientCommands().HelpOf("kick"), nullptr) << "kick is the host's alone";
  EXPECT_NE(NetChat::ServerCommands().HelpOf("kick"), nullptr);
}

TEST_F(ChatFixture, CommandsOutsideASessionSayWhereTheyWork) {
  NetChat::Submit("/list");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Command only works in multiplayer"}));
  NetChat::Submit("/kick 2");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Command only works on a host"}));
  NetChat::Submit("hello");
  EXPECT_TRUE(transport.sent.empty()) << "nothing is sent without a network game";
}

TEST_F(ChatFixture, ReceivedLinesArePlainTextInTheSendersColour) {
  Host();
  NetHost* a = Join("a");
  ASSERT_TRUE(a);
  Printed();
  // Host ids 1, 4 and 7 share the first of three colours; the third colour is not opaque.
  EXPECT_EQ(chat->ColorHexOf(1), chat->ColorHexOf(4));
  EXPECT_EQ(chat->ColorHexOf(1), chat->ColorHexOf(7));
  EXPECT_EQ(chat->ColorHexOf(0), "FF0000");
  EXPECT_EQ(chat->ColorHexOf(1), "00FF00");
  EXPECT_EQ(chat->ColorHexOf(2), "800000FF");

  NetChat::OnReceive(a->hostId, "<b>a</b>", "<b>bold</b> <#FF0000>red\r\nforged line");
  std::vector<std::string> lines = Printed();
  ASSERT_EQ(lines.size(), 1u) << "a line feed in the text forges no second line";
  EXPECT_EQ(lines[0],
            "<color=#00FF00>\u3008b\u3009a\u3008/b\u3009</color> \u3008b\u3009bold\u3008/b\u3009 \u3008#FF0000\u3009red  forged line");
  // On the label no tag of theirs takes effect: the shown text keeps every bracket.
  NetChat::OnReceive(a->hostId, "a", "<b>x</b>");
  const engine::TextLayoutResult& shown = label->Layout();
  EXPECT_NE(shown.text.find(U"\u3008b\u3009x\u3008/b\u3009"), std::u32string::npos);
  for (const auto& g : shown.glyphs) EXPECT_FALSE(g.bold);
  Printed();

  // Long names and texts are cut (in characters, never inside one).
  const std::string longNick(100, 'n');
  std::string longText;
  for (int i = 0; i < 400; ++i) longText += "\xC3\xA9";
  NetChat::OnReceive(a->hostId, longNick, longText);
  lines = Printed();
  ASSERT_FALSE(lines.empty());
  const std::string& line = lines.back();
  EXPECT_NE(line.find(std::string(NetChat::kMaxNickChars, 'n') + "</color>"), std::string::npos);
  EXPECT_EQ(line.find(std::string(NetChat::kMaxNickChars + 1, 'n')), std::string::npos);
  EXPECT_EQ(NetChat::PlainText(longText, NetChat::kMaxTextChars).size(), 2 * NetChat::kMaxTextChars);
  EXPECT_EQ(NetChat::PlainText("\xFF ok", 10), "\xEF\xBF\xBD ok") << "broken bytes are repaired";

  a->mute = true;
  NetChat::OnReceive(a->hostId, "a", "muted");
  EXPECT_TRUE(Printed().empty());
}

// What the panel showed is kept for the run's record, the newest lines only, so a long session
// does not grow it without end; a muted peer's lines were never shown.
TEST_F(ChatFixture, TheShownLinesKeptAreTheNewestAsShown) {
  Host();
  NetHost* a = Join("a");
  ASSERT_TRUE(a);
  for (size_t i = 0; i < NetChat::kShownChatKept + 5; ++i) NetChat::OnReceive(a->hostId, "<a>", "line " + std::to_string(i));
  a->mute = true;
  NetChat::OnReceive(a->hostId, "a", "muted");
  const std::vector<std::string>& shown = NetChat::ShownChat();
  ASSERT_EQ(shown.size(), NetChat::kShownChatKept);
  EXPECT_EQ(shown.front(), "\u3008a\u3009: line 5");
  EXPECT_EQ(shown.back(), "\u3008a\u3009: line " + std::to_string(NetChat::kShownChatKept + 4));
}

TEST_F(ChatFixture, TypedLinesAreSentAndShownOnceHere) {
  Host();
  NetHost* a = Join("a");
  NetHost* b = Join("b");
  ASSERT_TRUE(a && b);
  Printed();
  transport.sent.clear();
  NetChat::Submit("  hello there ");
  NetChat::Submit("   ");
  EXPECT_EQ(ChatSentTo("a"), (std::vector<std::string>{"0 me: hello there"}));
  EXPECT_EQ(ChatSentTo("b"), (std::vector<std::string>{"0 me: hello there"}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"<color=#FF0000>me</color> hello there"}));

  // A client's line reaches the others under the name it joined with, and the host shows it.
  transport.sent.clear();
  Receive("a", ChatBytes(b->hostId, "b", "<#00FF00>I am b"));
  EXPECT_EQ(ChatSentTo("b"), (std::vector<std::string>{std::to_string(a->hostId) + " a: <#00FF00>I am b"}));
  EXPECT_TRUE(ChatSentTo("a").empty()) << "not echoed to its author";
  const std::vector<std::string> shown = Printed();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("<color=#" + chat->ColorHexOf(a->hostId) + ">a</color> ", 0), 0u) << shown[0];
  // Muting a on the host hides its lines there; they are still relayed to the others.
  a->mute = true;
  transport.sent.clear();
  Receive("a", ChatBytes(b->hostId, "b", "again"));
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(ChatSentTo("b").size(), 1u);
}

TEST_F(ChatFixture, PanelKeepsWhatFitsDroppingTheOldestRowsFirst) {
  Host();
  Printed();
  engine::RectOf(label->GetObject()).SetSizeDelta({600, 60});
  for (int i = 0; i < 30; ++i) NetChat::Print("<#FF0000>line " + std::to_string(i) + "</color>");
  const std::string& c = NetChat::Contents();
  EXPECT_LE(label->PreferredHeight(), 60.0f);
  EXPECT_NE(c.find("line 29"), std::string::npos);
  EXPECT_EQ(c.find("line 0<"), std::string::npos);
  EXPECT_EQ(c.rfind("<color=#FF0000>line ", 0), 0u) << "whole lines go, tags and all: " << c;
  const size_t kept = label->Lines().size();
  EXPECT_GE(kept, 2u);

  // A long wrapped line loses its first rows only, and keeps its colour.
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  NetChat::Print("<#00FF00>" + words + "end</color>");
  const std::string& after = NetChat::Contents();
  EXPECT_EQ(after.find("line "), std::string::npos);
  EXPECT_NE(after.find("end</color>"), std::string::npos);
  EXPECT_EQ(after.find("word0 "), std::string::npos);
  EXPECT_EQ(after.rfind("<color=#00FF00>", 0), 0u) << after;
  EXPECT_LE(label->PreferredHeight(), 60.0f);
  EXPECT_GE(label->Lines().size(), 2u);
  for (const auto& g : label->Layout().glyphs) EXPECT_EQ(g.color, engine::Color(0, 1, 0, 1));

  // One row that does not fit at all leaves an empty panel rather than a stuck one.
  engine::RectOf(label->GetObject()).SetSizeDelta({600, 5});
  NetChat::Print("x");
  EXPECT_EQ(NetChat::Contents(), "");
}

TEST_F(ChatFixture, APeerThroughTheRelayIsAnnouncedByItsPlainName) {
  LocalizationManager::StartupLanguage(
      "Key,Type,Desc,English\nMULTIPLAYER/Relayed,Text,x,{0} is connected through the relay server\n");
  LocalizationManager::SetCurrentLanguage("English");
  Host();
  Printed();
  transport.relayed = true;
  game->OnConnect("r");
  Receive("r", TestUtil::ClientHeloBytes("<b>r</b>"));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"\u3008b\u3009r\u3008/b\u3009 is connected through the relay server"}));
  transport.relayed = false;
  Join("direct");
  EXPECT_TRUE(Printed().empty());
}

TEST_F(ChatFixture, APlayerTheHostKicksIsAnnouncedOnTheHostByItsPlainName) {
  LocalizationManager::StartupLanguage(
      "Key,Type,Desc,English\nMULTIPLAYER/VOICECHAT/PLAYERKICKEDMP,Text,x,{0} was kicked\n");
  LocalizationManager::SetCurrentLanguage("English");
  Host();
  Join("<b>a</b>");
  NetHost* b = Join("b");
  ASSERT_TRUE(b);
  Printed();
  NetChat::Submit("/kick 2");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"\u3008b\u3009a\u3008/b\u3009 was kicked"}));
  NetChat::Submit("/kick 1");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Can't kick self"})) << "no kick, no notice";
  // The player list kicks through the session game, not the chat command: the same notice.
  game->Kick(*b);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"b was kicked"}));
  chat->GetObject().SetActive(false);
  EXPECT_FALSE(NetSessionHooks::onKicked);
}

TEST_F(ChatFixture, ASharedInvitationAndTheGamesNoticesShowOnThePanel) {
  LocalizationManager::StartupLanguage(
      "Key,Type,Desc,English\nMULTIPLAYER/INVITE.Shared,Text,x,Invitation copied to the clipboard\n");
  LocalizationManager::SetCurrentLanguage("English");
  Host();
  Printed();
  engine::ShareSheet::Instance().ShareText("Join my Floppet game: https://example/match/?s=abc&p=");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Invitation copied to the clipboard"}));
  ASSERT_TRUE(NetSessionHooks::notice);
  NetSessionHooks::notice("Your own invitation");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Your own invitation"}));
  // A chat that is gone takes its notices with it.
  chat->GetObject().SetActive(false);
  EXPECT_FALSE(NetSessionHooks::notice);
  engine::ShareSheet::Instance().ShareText("again");
  EXPECT_TRUE(NetChat::Contents().empty());
}

TEST_F(ChatFixture, ReturnOpensTheTypingLineInASessionAndSendsIt) {
  MenuSystem::ResetStatics();
  engine::Object& typeUI = engine.CreateObject("Type");
  engine::RectOf(typeUI).SetSizeDelta({400, 40});
  engine::InputField& field = typeUI.AddComponent<engine::InputField>();
  chat->input = &field;
  chat->typeUI = &typeUI;
  chat->HandleKeys(true, false);
  EXPECT_FALSE(NetChat::typing) << "no session: Return is the game's";

  Host();
  NetHost* a = Join("a");
  ASSERT_TRUE(a);
  MenuSystem::keyboardState = KeyboardState::Shell;
  chat->HandleKeys(true, false);
  EXPECT_FALSE(NetChat::typing) << "the console has the keyboard";
  MenuSystem::keyboardState = KeyboardState::None;
  MenuSystem::state = MenuSystemState::PauseMenu;
  chat->HandleKeys(true, false);
  EXPECT_FALSE(NetChat::typing) << "a menu is up";
  MenuSystem::state = MenuSystemState::Inactive;

  chat->HandleKeys(true, false);
  ASSERT_TRUE(NetChat::typing);
  EXPECT_TRUE(typeUI.ActiveSelf());
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::NetChat);
  field.SetText("hi all");
  transport.sent.clear();
  chat->HandleKeys(true, false);
  EXPECT_FALSE(NetChat::typing);
  EXPECT_FALSE(typeUI.ActiveSelf());
  EXPECT_EQ(ChatSentTo("a"), (std::vector<std::string>{"0 me: hi all"}));
  EXPECT_EQ(field.GetText(), "");
  // The keyboard goes back a moment later, so the Return that sent the line opens no menu.
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::NetChat);
  for (int i = 0; i < 8; ++i) engine.Frame(0.02f);
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None);

  // Escape drops the typed line.
  chat->HandleKeys(true, false);
  field.SetText("never mind");
  transport.sent.clear();
  chat->HandleKeys(false, true);
  EXPECT_FALSE(NetChat::typing);
  EXPECT_TRUE(ChatSentTo("a").empty());
  MenuSystem::ResetStatics();
}

TEST_F(ChatFixture, EndingTheNetworkGameClearsThePanel) {
  Host();
  NetChat::Print("still here");
  chat->FrameTick();
  EXPECT_EQ(NetChat::Contents(), "still here");
  game->DestroyEverything();
  chat->FrameTick();
  EXPECT_EQ(NetChat::Contents(), "");
  EXPECT_EQ(label->GetText(), "");
}

TEST_F(ChatFixture, PrintShowsThePanelForItsTimeThenItFades) {
  NetChat::Print("note");
  EXPECT_TRUE(NetChat::visible);
  EXPECT_GT(chat->speed, 0.0f);
  for (int i = 0; i < 5; ++i) engine.Frame(0.5f);
  EXPECT_TRUE(NetChat::visible) << "readable for its time";
  EXPECT_FLOAT_EQ(chat->phase, 1.0f);
  engine.Frame(0.6f);
  EXPECT_FALSE(NetChat::visible);
  EXPECT_LT(chat->speed, 0.0f);
  engine.Frame(0.25f);
  EXPECT_NEAR(chat->phase, 0.5f, 1e-4f) << "then it fades at 2 per second";
}

}  // namespace
}  // namespace Multiplayer
