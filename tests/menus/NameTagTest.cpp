// The name tag over a session player's figure: names cut by whole characters, the panel never
// narrower than "WW", where it floats and how large it is at a distance, its fades and hold, and
// that it never shows over this device's player, under a menu, or while nobody talks (this game
// has no voice chat, so in play every tag stays hidden).
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/OverheadNameTag.h"
#include "tests/menus/RosterFixture.h"

namespace floppet_test {
namespace {

// Drives OverheadNameTag directly: first the static name cutting, then tags built on the players
// of a hosted session. A tag is fed a ChatUser through UpdateNameTag, and the frames that follow
// move TransitionTimer between 0 and 1, which scales the alphas as the panel is shown and hidden.
// Player ownership, MenuSystem::state and the static mainCamera can each keep a tag hidden. The
// fade test passes exact frame times, since its expected values are sums of those steps.
TEST(NameTagName, IsCutByWholeCharacters) {
  const std::string e = "\xC3\xA9";       // é, two bytes
  const std::string han = "\xE5\xAD\x97";  // 字, three bytes
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string ellipsis = "\xE2\x80\xA6";
  // The limit counts characters, not bytes: 17 two-byte letters are 34 bytes and come out as 16
  // letters plus the three-byte ellipsis, 35 bytes. In the four-byte row, 15 letters and the emoji
  // make 16, so z is what the ellipsis replaces. A byte that is no UTF-8 comes out as the
  // replacement character U+FFFD.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"16 characters stay", "abcdefghijklmnop", "abcdefghijklmnop"},
      {"17 become 16 and an ellipsis", "abcdefghijklmnopq", "abcdefghijklmnop" + ellipsis},
      {"two-byte characters", times(e, 17), times(e, 16) + ellipsis},
      {"three-byte characters, 16 stay", times(han, 16), times(han, 16)},
      {"a four-byte character at the cut", "abcdefghijklmno\xF0\x9F\x98\x80z", "abcdefghijklmno\xF0\x9F\x98\x80" + ellipsis},
      {"bytes that are no UTF-8 count one each", std::string(17, '\xFF'), times("\xEF\xBF\xBD", 16) + ellipsis},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OverheadNameTag::ShortName(c.in), c.out) << c.name;
}

class NameTag : public RosterFixture {
 protected:
  void SetUp() override {
    RosterFixture::SetUp();
    engine::Object& co = engine.CreateObject("Camera");
    camera = &co.AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    OverheadNameTag::mainCamera = camera;
    // The tags are driven by hand here; the roster's own reports (everyone silent) would
    // answer in between.
    roster->SetVoiceChatDisabled(true);
  }
  void TearDown() override {
    // mainCamera is static and would outlive the camera it points to, so it is cleared before the
    // base teardown runs.
    OverheadNameTag::mainCamera = nullptr;
    RosterFixture::TearDown();
  }
  /// A tag as the player template makes it, under `player`'s object.
  OverheadNameTag& TagOn(Multiplayer::NetPlayer& player) {
    engine::Object& o = engine.CreateObject("NameTag", &player.GetObject());
    OverheadNameTag& tag = o.AddComponent<OverheadNameTag>();
    engine::Object& panel = engine.CreateObject("Panel", &o);
    panel.SetActive(false);
    tag.Child = &panel;
    tag.childBackground = &engine.CreateObject("Background", &panel).AddComponent<engine::Image>();
    tag.childBackground->SetColor({0, 0, 0, 0.6f});
    tag.SpeakerSprite = &engine.CreateObject("Speaker", &panel).AddComponent<engine::Image>();
    tag.textMesh = &engine.CreateObject("Name", &panel).AddComponent<engine::Text>();
    tag.OnActivated();  // measures "WW" now that the name exists
    Frame(0.001f);      // its first frame
    return tag;
  }
  static ChatUser Talking(bool talking, bool muted = false) {
    ChatUser u("alice", false, false);
    u.PlayerTag = "alice";
    u.IsTalking = talking;
    u.IsMuted = muted;
    return u;
  }
  // Hosts a session and joins one client, so call it once per test. The result is that client's
  // first player; at(0) throws if it has none.
  Multiplayer::NetPlayer& Remote() {
    Host();
    Join("a", "alice");
    return *game->FindReadyClient("a")->players.at(0);
  }
  engine::Camera* camera = nullptr;
};

TEST_F(NameTag, AtDistanceFiveItFloats275AboveAtScale0225TimesDistanceTimesTanHalfFov) {
  OverheadNameTag& tag = TagOn(Remote());
  const float tanHalf = std::tan(30.0f * engine::Mathf::Deg2Rad);
  // The offsets fit a straight line from 0.5 at distance 0 to 5 at distance 10, with 2.75 half
  // way, and stay at 5 beyond. The scale factor is 0.225 at 5 and 0.15 at 10 and 20; times the
  // distance and tan 30° (0.577) that gives about 0.65, 0.87 and 1.73.
  struct Case {
    float distance, offset, scale;
  } cases[] = {{5, 2.75f, 0.225f * 5 * tanHalf}, {0.0f, 0.5f, 0.0f}, {10, 5.0f, 0.15f * 10 * tanHalf}, {20, 5.0f, 0.15f * 20 * tanHalf}};
  for (const Case& c : cases) {
    tag.Place({1, 2, 3}, {1, 2, 3 - c.distance}, {0, 0, 1}, 60);
    const engine::Transform& t = tag.GetTransform();
    EXPECT_NEAR(t.Position().y, 2 + c.offset, 1e-4f) << c.distance;
    EXPECT_NEAR(t.Position().x, 1, 1e-5f);
    EXPECT_NEAR(t.LocalScale().x, c.scale, 1e-4f) << c.distance;
  }
  // It looks along the camera's direction.
  tag.Place({0, 0, 0}, {-5, 0, 0}, {1, 0, 0}, 60);
  // The tag's forward equals the camera's, +x here, so it points away from the viewer and not back
  // at the camera.
  const engine::Vector3 forward = tag.GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1, 1e-4f);
  EXPECT_NEAR(forward.z, 0, 1e-4f);
}

TEST_F(NameTag, ATwoCharacterNameNeverMakesThePanelNarrowerThanWW) {
  OverheadNameTag& tag = TagOn(Remote());
  // Gives the width checks below their meaning: a minimum no wider than the speaker icon would
  // mean that "WW" had added nothing.
  ASSERT_GT(tag.MinimumBgWidth, tag.SpeakerSize);
  ChatUser u = Talking(false);
  u.PlayerTag = "ii";
  tag.UpdateNameTag(u);
  EXPECT_FLOAT_EQ(engine::RectOf(tag.childBackground->GetObject()).SizeDelta().x, tag.MinimumBgWidth);
  u.PlayerTag = "a much longer name here";
  tag.UpdateNameTag(u);
  EXPECT_GT(engine::RectOf(tag.childBackground->GetObject()).SizeDelta().x, tag.MinimumBgWidth);
  EXPECT_EQ(tag.textMesh->GetText(), OverheadNameTag::ShortName("a much longer name here"));
  EXPECT_FALSE(tag.textMesh->SupportRichText());
}

TEST_F(NameTag, ATalkingPlayerFadesInAndIsHeldHalfASecondAfterStopping) {
  OverheadNameTag& tag = TagOn(Remote());
  EXPECT_FALSE(tag.Child->ActiveSelf());
  tag.UpdateNameTag(Talking(true));
  EXPECT_EQ(tag.shownIcon, OverheadNameTag::Icon::Talking);
  Frame(0.05f);
  EXPECT_TRUE(tag.Child->ActiveSelf());
  EXPECT_NEAR(tag.TransitionTimer, 0.5f, 1e-4f) << "half of the 0.1 s fade in";
  EXPECT_NEAR(tag.textMesh->GetColor().a, 0.5f, 1e-4f);
  EXPECT_NEAR(tag.childBackground->GetColor().a, 0.3f, 1e-4f) << "half the authored 0.6";
  Frame(0.05f);
  EXPECT_NEAR(tag.TransitionTimer, 1.0f, 1e-4f);

  tag.UpdateNameTag(Talking(false));
  EXPECT_TRUE(tag.forceShow);
  // Twelve frames of 0.04 s make 0.48 s, just inside the hold, so the timer must not have moved
  // yet.
  Run(0.48f, 0.04f);
  EXPECT_NEAR(tag.TransitionTimer, 1.0f, 1e-4f) << "held for 0.5 s";
  EXPECT_TRUE(tag.Child->ActiveSelf());
  // Both frames fade, the one that ends the hold included: each takes off 0.04 / 0.2 = 0.2, so 1.0
  // goes to 0.8 and then 0.6.
  Run(0.08f, 0.04f);  // the hold runs out in the first of these frames
  EXPECT_NEAR(tag.TransitionTimer, 0.6f, 1e-3f) << "fading out over 0.2 s";
  Run(0.12f, 0.04f);
  EXPECT_NEAR(tag.TransitionTimer, 0.0f, 1e-3f);
  Run(0.08f, 0.04f);
  EXPECT_FALSE(tag.Child->ActiveSelf());
}

TEST_F(NameTag, NeverOverThisDevicesPlayerNorUnderAMenuNorWithoutACamera) {
  Multiplayer::NetPlayer& remote = Remote();
  OverheadNameTag& own = TagOn(*game->local->players.at(0));
  OverheadNameTag& other = TagOn(remote);
  own.UpdateNameTag(Talking(true));
  other.UpdateNameTag(Talking(true));
  MenuSystem::state = MenuSystemState::PauseMenu;
  // This lasts longer than the 0.1 s fade in, so a tag that is still hidden is being held back and
  // is not merely late.
  Run(0.3f);
  EXPECT_FALSE(own.Child->ActiveSelf());
  EXPECT_FALSE(other.Child->ActiveSelf()) << "a menu is up";
  MenuSystem::state = MenuSystemState::Inactive;
  // No new UpdateNameTag is sent: the tag remembers that its player is talking and shows once the
  // menu is gone.
  Run(0.3f);
  EXPECT_FALSE(own.Child->ActiveSelf()) << "this device's player";
  EXPECT_TRUE(other.Child->ActiveSelf());
  OverheadNameTag::mainCamera = nullptr;
  Run(0.3f);
  EXPECT_FALSE(other.Child->ActiveSelf()) << "no camera to face";
}

TEST_F(NameTag, WithNobodyTalkingEveryTagStaysHiddenYetCarriesItsName) {
  Multiplayer::NetPlayer& remote = Remote();
  OverheadNameTag& tag = TagOn(remote);
  ASSERT_EQ(remote.overHeadNameTag.Get(), &tag);
  roster->SetVoiceChatDisabled(false);
  Run(1.0f);  // the roster lists the player and reports its entry to the tag
  // This is the joined player's name and not the "alice" that Talking() would give, so the text
  // came through the roster.
  EXPECT_EQ(tag.textMesh->GetText(), "alice name");
  EXPECT_FALSE(tag.isTalking);
  EXPECT_FALSE(tag.Child->ActiveSelf());
}

TEST_F(NameTag, ThePlayerTemplateCarriesAWiredTag) {
  engine::Object* player = engine::SceneFile::Instantiate("Player");
  ASSERT_NE(player, nullptr);
  OverheadNameTag* tag = player->GetComponentInChildren<OverheadNameTag>(true);
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->textMesh && tag->Child && tag->SpeakerSprite && tag->childBackground);
  EXPECT_FALSE(tag->Child->ActiveSelf()) << "hidden until someone talks";
  EXPECT_FALSE(tag->textMesh->SupportRichText());
  engine.Destroy(*player);
  Frame();
}

}  // namespace
}  // namespace floppet_test
