// The title sequence on a fake drones clock: the logo timeline and its boundaries, a skip that
// runs every logo step in one frame, a key still held at the prompt, the camera drop that ends
// the title in Menu and the time-out when it never drops; the title texts' prompt and font rules.
#include <gtest/gtest.h>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "core/LocalizationManager.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "game/IntroDrones.h"
#include "tests/game/AppFixture.h"
#include "tests/support/ExpectNear.h"

namespace floppet_test {
namespace {

double fakeClock = 0;

class TitleSequence : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    fakeClock = 0;
    IntroDrones::clockOverride = [] { return fakeClock; };
    ui = StartupExperienceUI::instance;
    ASSERT_NE(ui, nullptr);
    ui->publisherLogo = Logo("Publisher", {"LogoIn", "LogoOut"});
    ui->developerLogo = Logo("Developer", {"LogoIn", "LogoOut"});
    ui->partnerLogo = Logo("Partner", {"LogoIn", "LogoOut"});
    ui->floppetLogo = Logo("Floppet", {"FloppetLogoIn", "FloppetLogoOut"});
    ui->pressAnything = Logo("Press", {"PressAnythingIn", "PressAnythingOut"});
    ui->gameByLine1 = Logo("GameBy1", {"GameByInOut"});
    // gameByLine2 stays absent: it is skipped.
  }
  void TearDown() override { IntroDrones::clockOverride = nullptr; }

  engine::Object* Logo(const std::string& name, std::initializer_list<const char*> states) {
    engine::Object& o = engine.CreateObject(name, &ui->GetObject());
    auto& a = o.AddComponent<engine::UiAnimator>();
    for (const char* s : states) {
      const std::string entry = name + ":" + s;
      // An instant state is applied once per Play, so each entry is one start of the state.
      a.AddState(s, 0.0f, [this, entry](float) { played.push_back(entry); });
    }
    return &o;
  }
  /// A figure (and optionally a camera rig) for the controller to hold and follow.
  Floppet& Figure() { return engine.CreateObject("Figure").AddComponent<Floppet>(); }
  CameraController3& Rig() { return engine.CreateObject("Rig").AddComponent<CameraController3>(); }
  StartupExperienceController& Controller(double t0 = 2) {
    engine::Object& o = engine.CreateObject("StartupExperience");
    o.GetTransform().SetPosition({3, 0, -1});
    auto& c = o.AddComponent<StartupExperienceController>();
    c.offsetTime = t0;
    return c;
  }
  bool Played(const std::string& entry) const { return std::find(played.begin(), played.end(), entry) != played.end(); }
  void Press(bool down) {
    input.InjectKey(engine::KeyCode::Space, down);
  }

  StartupExperienceUI* ui = nullptr;
  std::vector<std::string> played;
};

TEST_F(TitleSequence, LogosFollowTheDronesClockToTheMenu) {
  StartupExperienceController& c = Controller();
  Frames(5);  // App starts three frames after the controller's first frame
  ASSERT_EQ(c.step, 3);
  EXPECT_FLOAT_EQ(MenuCameraEffects::instance->dim.current, 1) << "black at once";

  struct Mark {
    double clock;
    const char* expectNew;  // nullptr: nothing new yet
  };
  // The steps compare against t0 plus their offsets in double precision, as the routine does.
  const double t0 = 2;
  const Mark marks[] = {
      {0.99, nullptr},                {1.0, "FadeOutBlackOut"},
      {t0 - 0.01, nullptr},           {t0, "Publisher:LogoIn"},
      {t0 + 2.99, nullptr},           {t0 + 3, "Publisher:LogoOut"},
      {t0 + 5.0, nullptr},            {t0 + 5.01, "Developer:LogoIn"},
      {t0 + 7.11, nullptr},           {t0 + 7.12, "Developer:LogoOut"},
      {t0 + 9.11, nullptr},           {t0 + 9.12, "Partner:LogoIn"},
      {t0 + 12.11, nullptr},          {t0 + 12.12, "Partner:LogoOut"},
      {t0 + 13.49, nullptr},          {t0 + 13.5, "Floppet:FloppetLogoIn"},
  };
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.clock);
    const size_t before = played.size();
    const size_t callsBefore = MenuCameraEffects::Calls().size();
    fakeClock = m.clock;
    Frames(1);
    if (!m.expectNew) {
      EXPECT_EQ(played.size(), before);
      EXPECT_EQ(MenuCameraEffects::Calls().size(), callsBefore);
    } else if (std::string(m.expectNew) == "FadeOutBlackOut") {
      EXPECT_EQ(MenuCameraEffects::Calls().back(), "FadeOutBlackOut");
    } else {
      ASSERT_GT(played.size(), before);
      EXPECT_EQ(played[before], m.expectNew);
    }
  }
  EXPECT_TRUE(Played("GameBy1:GameByInOut"));
  EXPECT_TRUE(ui->publisherLogo->ActiveSelf()) << "no skip: the studio logos stay";
  Frames(60);  // the game's logo's second
  EXPECT_EQ(c.step, 13);
  EXPECT_TRUE(Played("Press:PressAnythingIn"));
  EXPECT_EQ(App::State(), AppSate::Startup);
  Press(true);
  Frames(1);
  Press(false);
  EXPECT_TRUE(Played("Floppet:FloppetLogoOut"));
  EXPECT_TRUE(Played("Press:PressAnythingOut"));
  Frames(2);
  EXPECT_EQ(App::State(), AppSate::Menu) << "no figure to follow: the title ends at once";
  EXPECT_EQ(StartupExperienceUI::instance, nullptr) << "the title texts are gone";
  EXPECT_EQ(StartupExperienceController::instance, nullptr);
}

TEST_F(TitleSequence, ASkipBeforeTheFirstLogoRunsEveryLogoStepInOneFrameAndAHeldKeyOpensTheTrapdoor) {
  Floppet& figure = Figure();
  Rig();  // a camera to follow keeps the title (and the controller) going after the trapdoor opens
  StartupExperienceController& c = Controller();
  Frames(5);
  fakeClock = 1.5;
  Frames(1);
  ASSERT_EQ(c.step, 4);
  EXPECT_NEAR(figure.GetTransform().Position().y, 20, 1e-3) << "held 20 m up";
  EXPECT_TRUE(figure.disableInput);
  Press(true);  // and keep holding it
  Frames(1);    // the press is seen by the frame tick
  Frames(1);    // the routine runs steps 4 to 10 at once
  EXPECT_EQ(c.step, 10);
  const std::vector<std::string> logos = {"Publisher:LogoIn", "Publisher:LogoOut", "Developer:LogoIn",
                                          "Developer:LogoOut", "Partner:LogoIn", "Partner:LogoOut",
                                          "Floppet:FloppetLogoIn", "GameBy1:GameByInOut"};
  EXPECT_EQ(played, logos);
  EXPECT_FALSE(ui->publisherLogo->ActiveSelf());
  EXPECT_FALSE(ui->developerLogo->ActiveSelf());
  EXPECT_FALSE(ui->partnerLogo->ActiveSelf());
  engine::Ref<StartupExperienceController> ref(&c);
  for (int i = 0; i < 100 && ref && ref->step < 14; ++i) Frames(1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->floppetState, StartupExperienceController::FloppetState::ReleaseLatch);
  EXPECT_FALSE(ref->promptShown);
  EXPECT_FALSE(Played("Press:PressAnythingIn"));
  EXPECT_FALSE(Played("Press:PressAnythingOut"));
  Press(false);
}

TEST_F(TitleSequence, EndsInTheMenuOnceTheCameraIsBelowMinusTwo) {
  Floppet& figure = Figure();
  CameraController3& rig = Rig();
  StartupExperienceController& c = Controller();
  Frames(5);
  EXPECT_FALSE(rig.Enabled());
  ExpectNear(rig.GetTransform().Position(), {-0.5f, 4, 0});
  fakeClock = 100;
  Press(true);
  FramesUntil([&] { return c.floppetState == StartupExperienceController::FloppetState::ReleaseLatch; }, 200);
  Press(false);
  ASSERT_TRUE(c.syncCamera);
  const engine::Vector3 offset = c.offset;
  // The camera keeps its distance to the falling figure until it is at -2.
  const float figureYs[] = {10, 2.5f};
  for (float y : figureYs) {
    figure.GetTransform().SetPosition({3, y - offset.y - 2 + 0.5f, -1});
    Frames(1);
    EXPECT_EQ(App::State(), AppSate::Startup) << y;
    EXPECT_GT(rig.GetTransform().Position().y, -2);
  }
  figure.GetTransform().SetPosition({3, -2 - offset.y - 0.1f, -1});
  Frames(1);  // the camera reaches -2.1
  Frames(1);  // and the title ends
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_TRUE(rig.Enabled()) << "the player camera is handed back";
  EXPECT_FALSE(figure.disableInput);
}

TEST_F(TitleSequence, EntersTheMenuWhenTheCameraNeverDrops) {
  Figure();
  Rig();
  StartupExperienceController& c = Controller();
  Frames(5);
  fakeClock = 100;
  Press(true);
  FramesUntil([&] { return c.syncCamera; }, 200);
  Press(false);
  // The figure is stuck (nothing moves it here): the camera stays above -2.
  Frames(static_cast<int>(StartupExperienceController::kFallTimeout * 10) - 5, 0.1f);
  EXPECT_EQ(App::State(), AppSate::Startup);
  Frames(10, 0.1f);
  EXPECT_EQ(App::State(), AppSate::Menu);
}

// Held over the trapdoor the figure hangs still: whatever pushed it sideways is taken out every
// frame, and it never drops faster than 15.
TEST_F(TitleSequence, TheHeldFigureLosesItsSidewaysDriftAndDropsAtMostFifteen) {
  Floppet& figure = Figure();
  auto& body = figure.GetObject().AddComponent<engine::RigidBody>();
  body.SetUseGravity(false);
  body.SetMass(1);
  figure.rigidbodies.emplace_back(&body);
  figure.velocities.resize(1);  // the figure's own step limits each body's change against these
  figure.mass = 1;
  StartupExperienceController& c = Controller();
  Frames(5);
  ASSERT_EQ(c.floppet.Get(), &figure);
  ASSERT_EQ(c.floppetState, StartupExperienceController::FloppetState::HoldBeforeFall);
  body.SetVelocity({4, -30, -2});
  c.FrameTick();
  ExpectNear(body.Velocity(), {0, -15, 0}, 1e-3f);
}

TEST_F(TitleSequence, TheSceneAnimationsSingleStepsDriveTheDirectorAndTheFigure) {
  StartupExperienceController& c = Controller();
  c.Begin();
  EXPECT_FLOAT_EQ(MenuCameraEffects::instance->dim.current, 1);
  c.FadeOutDim();
  EXPECT_FLOAT_EQ(MenuCameraEffects::instance->transitionDuration, 5);
  c.DropFloppet();
  EXPECT_EQ(c.floppetState, StartupExperienceController::FloppetState::Fall);
}

TEST(TitleTexts, WrittenByFontTakesPrintableAsciiAndEAcuteOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"Written by Jane Doe", true}, {" ~", true},           {"\xC3\x89mile", true},  // É
      {"\xC3\xA9mile", false},       {"Tab\there", false},   {"caf\xC3\xA9", false},
      {"\x7F", false},               {"\xE4\xB8\xAD", false}, {"", true},
      {"\xC3", false},
  };
  for (const auto& [text, fits] : cases) EXPECT_EQ(StartupExperienceUI::FitsWrittenByFont(text), fits) << text;
}

TEST_F(TitleSequence, PromptNamesTheControllerOnlyWhenOneWithANameIsAttached) {
  ui->keybaordStartTerm = "TERM/Keyboard";
  ui->controllerStartTerm = "TERM/Controller";
  engine::Object& promptObj = engine.CreateObject("Prompt");
  ui->pressPrompt = &promptObj.AddComponent<engine::Text>();
  ui->OnFirstFrame();
  EXPECT_EQ(ui->pressPrompt->GetText(), ScriptLocalization::Get("TERM/Keyboard"));
  auto unnamed = input.AttachDevice("");
  EXPECT_FALSE(StartupExperienceUI::ControllerAvailable());
  auto pad = input.AttachDevice("Pad");
  EXPECT_TRUE(StartupExperienceUI::ControllerAvailable());
  ui->OnFirstFrame();
  EXPECT_EQ(ui->pressPrompt->GetText(), ScriptLocalization::Get("TERM/Controller"));
}

}  // namespace
}  // namespace floppet_test
