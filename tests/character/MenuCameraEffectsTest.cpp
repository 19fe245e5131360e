// The screen-effects director: eased channels, the preset table, the master fade under a dialog,
// the split-screen table, the override camera and the quality switches pushed into the cameras.
#include <gtest/gtest.h>

#include <array>

#include "character/CameraController3.h"
#include "character/GameCamera.h"
#include "character/MenuCameraEffects.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "tests/support/ExpectNear.h"

namespace {

using floppet_test::ExpectNear;
using Fx = MenuCameraEffects;

// Gives a test one engine with one effects director in it. The presets are static functions that
// take no director and reach it through MenuCameraEffects::instance, so the statics are reset
// before the director is made and again at the end. The destructor body runs before the engine
// member is destroyed, so the reset happens while the director still exists. Tests drive the
// easing with fx->Step(seconds) and then read either the channels or the camera's Effects().
struct DirectorWorld {
  engine::Engine engine;
  MenuCameraEffects* fx = nullptr;
  DirectorWorld() {
    MenuCameraEffects::ResetStatics();
    fx = &engine.CreateObject("Effects").AddComponent<MenuCameraEffects>();
    // Needed for the static presets: without a current instance they have nothing to act on and do
    // nothing.
    MenuCameraEffects::instance = fx;
  }
  ~DirectorWorld() { MenuCameraEffects::ResetStatics(); }
  // Every channel's current value in one line, for comparing a whole preset.
  std::array<float, 7> Current() const {
    // The order must match PresetCase::targets, which is compared with this array index by index.
    // The master fade is a separate channel and is not part of it.
    return {fx->zoom.current, fx->offsetX.current, fx->offsetY.current, fx->blur.current,
            fx->vignette.current, fx->dim.current, fx->credits.current};
  }
  // Makes a rig and registers it, returning the camera the director supplies for it. AddCamera
  // does not stand for a new layout here: tests that check rectangles call SetupViewports
  // afterwards.
  engine::Camera& PlayerCamera(const char* name) {
    engine::Object& rig = engine.CreateObject(name);
    rig.AddComponent<CameraController3>();
    return *fx->AddCamera(rig);
  }
};

// Steps a move from 2 to 4 over 2 s in quarters: 2.25 at 0.5 s, 3 at 1 s, 3.75 at 1.5 s, and then
// exactly 4. The return value tells whether the step moved the channel, so it is true for the step
// that lands and false before a move starts and after it has ended.
TEST(MenuCameraEffectsChannel, EasesInOutQuadAndReportsChange) {
  Fx::FloatTransition c(2);
  EXPECT_FALSE(c.Step(1));  // idle
  c.Transition(4, 2);
  EXPECT_TRUE(c.Step(0.5f));
  EXPECT_FLOAT_EQ(c.current, 2 + 2 * 2 * 0.25f * 0.25f);  // ease in: 2t² in the first half
  EXPECT_TRUE(c.Step(0.5f));
  EXPECT_FLOAT_EQ(c.current, 3);  // halfway
  EXPECT_TRUE(c.Step(0.5f));
  EXPECT_FLOAT_EQ(c.current, 4 - 2 * 2 * 0.25f * 0.25f);
  // Far more time than the 0.5 s left: the value must stop at the target and not follow the curve
  // past it.
  EXPECT_TRUE(c.Step(5));
  EXPECT_FLOAT_EQ(c.current, 4);
  EXPECT_FALSE(c.Step(1));
  c.Transition(7, 0);  // no duration: at once
  // With both the duration and the step at zero there is no usable time ratio, yet the channel
  // must still land on 7 and report the change.
  EXPECT_TRUE(c.Step(0));
  EXPECT_FLOAT_EQ(c.current, 7);
}

// One row for each preset. A plain function pointer is enough, because the presets that take a
// duration are wrapped in lambdas that capture nothing.
struct PresetCase {
  const char* name;
  void (*apply)();
  float duration;                  // transitionDuration after the preset
  std::array<float, 7> targets;    // zoom, offsetX, offsetY, blur, vignette, dim, credits
};

// Runs each preset from the same displaced start and checks that it arrives at its duration,
// neither earlier nor later. Rows with a duration of 0.25 are presets that leave
// transitionDuration as the test set it; the other rows show the duration the preset sets itself.
TEST(MenuCameraEffectsPresets, ReachTheirTargetsAfterTheirDuration) {
  const PresetCase cases[] = {
      {"FadeInMainMenu", &Fx::FadeInMainMenu, 0.5f, {1, 1, 1, 0, 0.7f, 0, 0}},
      {"FadeInPauseMenu", &Fx::FadeInPauseMenu, 0.25f, {1.5f, 1, 1, 1, 1, 0.5f, 0}},
      {"FadeInLobby", &Fx::FadeInLobby, 0.25f, {1.5f, 1, 1, 0, 1, 0.75f, 0}},
      {"FadeInCoopMenu", &Fx::FadeInCoopMenu, 0.25f, {1.5f, 0, 0, 1, 1, 0.5f, 0}},
      {"FadeInWebcamMenu", &Fx::FadeInWebcamMenu, 0.5f, {1.5f, 0, 1, 0, 1, 0, 0}},
      {"FadeInCredits", &Fx::FadeInCredits, 1.5f, {1, 0, 0, 0, 0, 0, 1}},
      {"FadeOut(0)", [] { Fx::FadeOut(0); }, 0.5f, {1, 0, 0, 0, 0, 0, 0}},
      {"FadeOut(3)", [] { Fx::FadeOut(3); }, 3, {1, 0, 0, 0, 0, 0, 0}},
      {"FadeToBlack(2)", [] { Fx::FadeToBlack(2); }, 2, {1.2f, -0.5f, 0.25f, 1, 1, 1, 0}},
      {"FadeFromBlack(2)", [] { Fx::FadeFromBlack(2); }, 2, {1.2f, -0.5f, 0.25f, 0, 0.7f, 0, 0}},
      {"FadeOutBlackOut", &Fx::FadeOutBlackOut, 5, {1, 0, 0, 0, 0.7f, 0, 0}},
  };
  for (const PresetCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    // A fresh world for each row, since both the duration and the channel values would otherwise
    // carry over into the next preset.
    DirectorWorld w;
    // Aim zoom and offset somewhere first, so "kept" targets show.
    w.fx->transitionDuration = 0.25f;
    // The two black fades keep this zoom and offset, which is why their rows expect 1.2, -0.5 and
    // 0.25. The value 0.3 is no preset's target, so a channel left behind at it is noticed. The
    // step of 1 s then finishes this 0.25 s move.
    w.fx->Transition(1.2f, {-0.5f, 0.25f}, 0.3f, 0.3f, 0.3f, 0.3f);
    w.fx->Step(1);
    pc.apply();
    EXPECT_FLOAT_EQ(w.fx->transitionDuration, pc.duration);
    // At 0.999 of the time, easing out leaves 2 x 0.001² of the move, about two millionths. The
    // comparison is therefore exact, and one channel still short of its target is enough to pass
    // it.
    w.fx->Step(pc.duration * 0.999f);
    EXPECT_NE(w.Current(), pc.targets) << "should not be there before its duration";
    // Brings the total to 1.001 durations, just past the end: for 0.5 s that is 0.4995 + 0.001 =
    // 0.5005 s.
    w.fx->Step(pc.duration * 0.002f);
    const auto now = w.Current();
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(now[i], pc.targets[i]) << "channel " << i;
  }
}

// There is no Step between BlackOut and the checks, so BlackOut itself has to set the channels and
// push them into the cameras. The long duration of 5 s would show a fade that eases, and 0 covers
// the case without any duration.
TEST(MenuCameraEffectsPresets, BlackOutIsBlackInTheSameFrameWhateverTheDuration) {
  for (float duration : {0.5f, 5.0f, 0.0f}) {
    DirectorWorld w;
    engine::Camera& cam = w.PlayerCamera("Rig");
    w.fx->transitionDuration = duration;
    Fx::BlackOut();
    EXPECT_FLOAT_EQ(w.fx->vignette.current, 1);
    EXPECT_FLOAT_EQ(w.fx->dim.current, 1);
    EXPECT_FLOAT_EQ(cam.Effects().vignetteOpacity, 1);
    // A full vignette reaches the camera as opacity 1 with an intensity of one third.
    EXPECT_FLOAT_EQ(cam.Effects().vignetteIntensity, 1.0f / 3);
  }
}

// FadeOutBlackOut sets the duration to 5 s and FadeInPauseMenu does not set one, so the pause menu
// takes 5 s as well. After 2.5 s the zoom is halfway from 1 to 1.5, which is 1.25.
TEST(MenuCameraEffectsPresets, DurationCarriesOverFromTheStartUpFade) {
  DirectorWorld w;
  Fx::FadeOutBlackOut();
  w.fx->Step(10);
  Fx::FadeInPauseMenu();
  w.fx->Step(2.5f);
  EXPECT_FLOAT_EQ(w.fx->zoom.current, 1.25f);  // halfway through five seconds
  w.fx->Step(2.5f);
  EXPECT_FLOAT_EQ(w.fx->zoom.current, 1.5f);
}

// A new move must start from the channel's current value and not from the old start or target, or
// the picture would jump when presets follow each other quickly.
TEST(MenuCameraEffectsPresets, AnInterruptingPresetEasesFromWhereTheChannelsAre) {
  DirectorWorld w;
  Fx::FadeInPauseMenu();  // 0.5 s: zoom 1 -> 1.5
  w.fx->Step(0.25f);
  const float halfway = w.fx->zoom.current;
  EXPECT_FLOAT_EQ(halfway, 1.25f);
  Fx::FadeOut(1);
  EXPECT_FLOAT_EQ(w.fx->zoom.from, halfway);
  // 0.01 s of a 1 s fade moves the zoom by 0.25 x 2 x 0.01² = 0.00005. A start from 1 or from 1.5
  // would miss the tolerance by far.
  w.fx->Step(0.01f);
  EXPECT_NEAR(w.fx->zoom.current, halfway, 0.01f);
}

// Channel values are not what the camera gets directly: an offset of (1, 1) becomes a centre of
// (-0.23, 0.23), with x changing sign, while the zoom is passed on as it is.
TEST(MenuCameraEffectsStep, OffsetShiftsTheCentreAndZoomFeedsTheCamera) {
  DirectorWorld w;
  Fx::FadeInMainMenu();
  w.fx->Step(1);
  ExpectNear(w.fx->cameraCenter, {-0.23f, 0.23f});
  Fx::FadeInPauseMenu();
  w.fx->Step(1);
  EXPECT_FLOAT_EQ(w.fx->cameraZoom, 1.5f);
}

TEST(MenuCameraEffectsStep, RunsOnUnscaledTimeWhilePaused) {
  DirectorWorld w;
  w.engine.SetTimeScale(0);
  Fx::FadeToBlack(0.1f);
  // Six frames of 0.02 s make 0.12 s, enough for the 0.1 s fade. The time scale is 0, so a fade
  // run on scaled time would not move at all.
  for (int i = 0; i < 6; ++i) w.engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(w.fx->dim.current, 1);
}

// The master fade can strengthen the blur but not start it: the blur channel decides whether blur
// is on. The size goes with the square of the level, so it is 10 under a full fade and 10 x 0.2² =
// 0.4 once the fade is gone and the channel stands alone at 0.2. The downsampling drops from 2 to
// 1 with it.
TEST(MenuCameraEffectsStep, MasterFadeDominatesVignetteAndBlurFollowsItsOwnChannel) {
  DirectorWorld w;
  engine::Camera& cam = w.PlayerCamera("Rig");
  Fx::SuperMasterFade(1, 0);
  // Even a fade without duration is seen in the cameras here after a step, unlike BlackOut.
  w.fx->Step(0.01f);
  EXPECT_FLOAT_EQ(cam.Effects().vignetteOpacity, 1);
  EXPECT_FLOAT_EQ(cam.Effects().vignetteIntensity, 1.0f / 3);
  EXPECT_FALSE(cam.Effects().blur) << "blur stays off while its own channel is 0";
  w.fx->blur.Transition(0.2f, 0);
  w.fx->Step(0.01f);
  EXPECT_TRUE(cam.Effects().blur);
  EXPECT_FLOAT_EQ(cam.Effects().blurSize, 10);
  EXPECT_EQ(cam.Effects().blurDownsample, 2);
  Fx::SuperMasterFade(0, 0);
  w.fx->Step(0.01f);
  EXPECT_FLOAT_EQ(cam.Effects().blurSize, 10 * 0.2f * 0.2f);
  EXPECT_EQ(cam.Effects().blurDownsample, 1);
  EXPECT_FLOAT_EQ(cam.Effects().vignetteOpacity, 0);
}

// While the dialog hook answers true, a fade up jumps to 1 on the next step, after 0.1 s of its 3
// s, and a fade down stays at 1 even through 10 s. Clearing the hook lets the held fade run, and
// one step of 3 s completes it.
TEST(MenuCameraEffectsStep, DialogOverlayFinishesAFadeUpAndHoldsAFadeDown) {
  DirectorWorld w;
  MenuCameraEffects::dialogOverlayOn = [] { return true; };
  Fx::SuperMasterFade(1, 3);
  w.fx->Step(0.1f);
  EXPECT_FLOAT_EQ(w.fx->superMasterFade.current, 1);
  Fx::SuperMasterFade(0, 3);
  for (int i = 0; i < 10; ++i) w.fx->Step(1);
  EXPECT_FLOAT_EQ(w.fx->superMasterFade.current, 1);
  MenuCameraEffects::dialogOverlayOn = nullptr;
  w.fx->Step(3);
  EXPECT_FLOAT_EQ(w.fx->superMasterFade.current, 0);
}

// The move counts as in transition from the moment the preset is called, before any step. After
// 0.75 s of 1.5 s the adjust value is 0.5 and the tint is midway between its two ends: red is
// (0.585 + 0.4745) / 2, about 0.53.
TEST(MenuCameraEffectsStep, CreditsTintTheSkyAndReportTheirMove) {
  DirectorWorld w;
  Fx::FadeInCredits();
  EXPECT_TRUE(w.fx->CreditsAdjustInTransition());
  w.fx->Step(0.75f);
  EXPECT_FLOAT_EQ(w.fx->creditsAdjust, 0.5f);
  EXPECT_FLOAT_EQ(w.fx->skyTint.r, (0.585f + 121.0f / 255) / 2);
  w.fx->Step(1);
  EXPECT_FALSE(w.fx->CreditsAdjustInTransition());
  EXPECT_FLOAT_EQ(w.fx->skyTint.b, 127.0f / 255);
}

// The player number counts from 0, so the valid numbers for a total run up to total - 1.
struct ViewportCase {
  int number, total;
  engine::Rect rect;
};

// One player gets the full screen, two get left and right halves, and three or more get quarters.
// Viewport y grows upwards, so numbers 0 and 1 are the top row at y 0.5, and 2 and 3 the bottom
// row at y 0. There are four quarters, so number 4 of 5 is off the screen although it is a valid
// player.
TEST(MenuCameraEffectsViewports, TableForOneTwoAndMorePlayers) {
  // Starts at x 1.5, wholly past the right edge at 1, so a camera with this rectangle shows
  // nothing on the screen.
  const engine::Rect off{1.5f, 0, 0.1f, 0.1f};
  const ViewportCase cases[] = {
      {0, 1, {0, 0, 1, 1}},         {1, 1, off},
      {0, 2, {0, 0, 0.5f, 1}},      {1, 2, {0.5f, 0, 0.5f, 1}},    {2, 2, off},
      {0, 3, {0, 0.5f, 0.5f, 0.5f}}, {1, 3, {0.5f, 0.5f, 0.5f, 0.5f}}, {2, 3, {0, 0, 0.5f, 0.5f}},
      {3, 3, off},
      {3, 4, {0.5f, 0, 0.5f, 0.5f}}, {4, 5, off},                 {-1, 2, off},
  };
  for (const ViewportCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " of " << c.total);
    const engine::Rect r = MenuCameraEffects::ViewportRect(c.number, c.total);
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
  }
}

// The right half covers x 0.5 to 1 and y 0 to 1. The safe area ends at x 0.1 + 0.8 = 0.9 and
// covers y 0.05 to 0.95, so what remains is x 0.5 to 0.9 and y 0.05 to 0.95.
TEST(MenuCameraEffectsViewports, ClipsToTheSafeArea) {
  MenuCameraEffects::safeScreenClip = {0.1f, 0.05f, 0.8f, 0.9f};
  const engine::Rect r = MenuCameraEffects::ViewportRect(1, 2);
  EXPECT_FLOAT_EQ(r.x, 0.5f);
  EXPECT_FLOAT_EQ(r.y, 0.05f);
  EXPECT_FLOAT_EQ(r.xMax(), 0.9f);
  EXPECT_FLOAT_EQ(r.yMax(), 0.95f);
  // No DirectorWorld is used here, so the clip has to be reset by hand, or later tests would get
  // clipped viewports.
  MenuCameraEffects::ResetStatics();
}

TEST(MenuCameraEffectsCameras, PlayersSplitTheScreenAndAJoiningSlotTakesTheRightHalf) {
  DirectorWorld w;
  engine::Camera& a = w.PlayerCamera("RigA");
  w.fx->SetupViewports();
  EXPECT_FLOAT_EQ(a.GetRect().width, 1);
  // The joining slot counts as a second player before it has a camera, and the layout changes at
  // once, without a call to SetupViewports.
  w.fx->SetNetJoinLocalSpinner(true);
  EXPECT_FLOAT_EQ(a.GetRect().width, 0.5f);
  w.fx->SetNetJoinLocalSpinner(false);
  engine::Camera& b = w.PlayerCamera("RigB");
  w.fx->SetupViewports();
  EXPECT_FLOAT_EQ(a.GetRect().x, 0);
  EXPECT_FLOAT_EQ(b.GetRect().x, 0.5f);
  EXPECT_FLOAT_EQ(b.GetRect().width, 0.5f);
  // Cameras are removed by the rig they were added with, which is the parent of the camera's
  // object.
  w.fx->RemoveCamera(*a.GetObject().Parent());
  w.fx->SetupViewports();
  ASSERT_EQ(w.fx->gameCameras.size(), 1u);
  EXPECT_EQ(w.fx->activeCameras.size(), 1u);
  EXPECT_FLOAT_EQ(b.GetRect().x, 0);
  EXPECT_FLOAT_EQ(b.GetRect().width, 1);
}

// Unlike AddCamera in the test above, AddFloppet and RemoveFloppet are expected to lay out the
// viewports themselves: the first player shrinks to half when the second comes, and the second
// gets the full width when the first leaves.
TEST(MenuCameraEffectsCameras, EachLocalPlayerGetsAGameCameraOnItsHalf) {
  DirectorWorld w;
  CameraController3& rigA = w.engine.CreateObject("RigA").AddComponent<CameraController3>();
  CameraController3& rigB = w.engine.CreateObject("RigB").AddComponent<CameraController3>();
  engine::Camera* a = w.fx->AddFloppet(rigA, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(rigA.gameCam.Get(), a);
  EXPECT_NE(a->GetObject().GetComponent<GameCamera>(), nullptr);
  EXPECT_FLOAT_EQ(a->GetRect().width, 1);
  engine::Camera* b = w.fx->AddFloppet(rigB, nullptr);
  EXPECT_FLOAT_EQ(a->GetRect().x, 0);
  EXPECT_FLOAT_EQ(a->GetRect().width, 0.5f);
  EXPECT_FLOAT_EQ(b->GetRect().x, 0.5f);
  w.fx->RemoveFloppet(rigA);
  EXPECT_FLOAT_EQ(b->GetRect().x, 0);
  EXPECT_FLOAT_EQ(b->GetRect().width, 1);
}

// An override replaces the active list while the players' cameras stay registered with their
// objects switched off. FindCamera looks among the active ones, so it returns null for a player
// until the override is removed. A camera registered meanwhile starts off and comes back on with
// the rest.
TEST(MenuCameraEffectsCameras, OverrideSwitchesThePlayersOffUntilRemoved) {
  DirectorWorld w;
  engine::Camera& a = w.PlayerCamera("RigA");
  engine::Object& lobby = w.engine.CreateObject("LobbyView");
  engine::Camera* over = w.fx->OverrideCamera(lobby, true);
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(a.GetObject().ActiveSelf());
  ASSERT_EQ(w.fx->activeCameras.size(), 1u);
  EXPECT_EQ(w.fx->activeCameras[0].camera.Get(), over);
  EXPECT_TRUE(w.fx->destroyTempOnExit);
  engine::Camera& late = w.PlayerCamera("RigLate");
  EXPECT_FALSE(late.GetObject().ActiveSelf()) << "a camera added during an override stays off";
  EXPECT_EQ(w.fx->FindCamera(a), nullptr);
  w.fx->RemoveOverride();
  w.engine.Step();
  EXPECT_TRUE(a.GetObject().ActiveSelf());
  EXPECT_TRUE(late.GetObject().ActiveSelf());
  EXPECT_EQ(w.fx->activeCameras.size(), 2u);
  EXPECT_FALSE(w.fx->hasTempCamera);
  EXPECT_NE(w.fx->FindCamera(a), nullptr);

  // An object that already has a camera lends it and keeps it.
  engine::Object& roam = w.engine.CreateObject("FreeRoam");
  engine::Camera& own = roam.AddComponent<engine::Camera>();
  EXPECT_EQ(w.fx->OverrideCamera(roam, false), &own);
  // Lent with false, the camera is not entered in the active list, and with the players off that
  // list is empty.
  EXPECT_TRUE(w.fx->activeCameras.empty());
  EXPECT_FALSE(w.fx->destroyTempOnExit);
  w.fx->RemoveOverride();
  // The step gives a removal that is put off until then the time to happen, so finding the camera
  // afterwards proves it was kept.
  w.engine.Step();
  EXPECT_NE(roam.GetComponent<engine::Camera>(), nullptr);
}

// Multisampling is a setting of the camera itself, so MSAA must leave the post-processing mode at
// None; the other kinds do the reverse. The first of the five switches is false and shows up as
// HDR being off.
TEST(MenuCameraEffectsSwitches, AntialiasingKindPicksMultisamplingOrThePostMode) {
  const std::pair<Fx::AntialiasType, engine::AntialiasingMode> cases[] = {
      {Fx::AntialiasType::None, engine::AntialiasingMode::None},
      {Fx::AntialiasType::FastApproximateAntialiasing, engine::AntialiasingMode::FastApproximate},
      {Fx::AntialiasType::SubpixelMorphologicalAntialiasing, engine::AntialiasingMode::SubpixelMorphological},
      {Fx::AntialiasType::TemporalAntialiasing, engine::AntialiasingMode::Temporal},
      {Fx::AntialiasType::MSAA, engine::AntialiasingMode::None},
  };
  for (const auto& [kind, mode] : cases) {
    DirectorWorld w;
    engine::Camera& cam = w.PlayerCamera("Rig");
    Fx::EnableEffects(kind, Fx::AmbientOcclusionMode::None, false, true, true, true, true);
    EXPECT_EQ(cam.Effects().antialiasing, mode) << static_cast<int>(kind);
    EXPECT_EQ(cam.AllowMSAA(), kind == Fx::AntialiasType::MSAA);
    EXPECT_FALSE(cam.AllowHDR());
  }
}

// Customisation takes away depth of field and leaves bloom on, while suspending turns off all six
// effects checked here. Each is undone before the next begins, so the two are tested apart. No
// settings are applied in this test, so what comes back is the state after a reset.
TEST(MenuCameraEffectsSwitches, CustomisationAndSuspendTurnEffectsOffAndBack) {
  DirectorWorld w;
  engine::Camera& cam = w.PlayerCamera("Rig");
  engine::Camera& lobby = *w.fx->OverrideCamera(w.engine.CreateObject("Lobby"), true);
  EXPECT_FALSE(lobby.Effects().depthOfField) << "an override camera has no focus of its own";
  w.fx->RemoveOverride();
  EXPECT_TRUE(cam.Effects().depthOfField);
  Fx::EnterCustomization();
  EXPECT_FALSE(cam.Effects().depthOfField);
  EXPECT_TRUE(cam.Effects().bloom);
  Fx::LeaveCustomization();
  EXPECT_TRUE(cam.Effects().depthOfField);
  Fx::SuspendEffects(true);
  EXPECT_FALSE(cam.Effects().depthOfField);
  EXPECT_FALSE(cam.Effects().bloom);
  EXPECT_FALSE(cam.Effects().chromaticAberration);
  EXPECT_FALSE(cam.Effects().autoExposure);
  EXPECT_FALSE(cam.Effects().colorGrading);
  EXPECT_FALSE(cam.Effects().ambientOcclusion);
  Fx::SuspendEffects(false);
  EXPECT_TRUE(cam.Effects().bloom);
  EXPECT_TRUE(cam.Effects().ambientOcclusion);
  EXPECT_EQ(cam.Effects().ambientOcclusionMethod, engine::AmbientOcclusionMethod::MultiScaleVolumetricObscurance);
}

// The forced-off flag is kept apart from the settings. ApplyEffects pushes the settings again and
// must not bring occlusion back while the flag is set; clearing the flag restores it without
// another call.
TEST(MenuCameraEffectsSwitches, OcclusionForcedOffSurvivesReapplyingTheSettings) {
  DirectorWorld w;
  engine::Camera& cam = w.PlayerCamera("Rig");
  Fx::ForceDisableOcclusion(true);
  EXPECT_FALSE(cam.Effects().ambientOcclusion);
  Fx::ApplyEffects();
  EXPECT_FALSE(cam.Effects().ambientOcclusion);
  Fx::ForceDisableOcclusion(false);
  EXPECT_TRUE(cam.Effects().ambientOcclusion);
  Fx::EnableEffects(Fx::AntialiasType::None, Fx::AmbientOcclusionMode::ScalableAmbientObscurance, true, true, true,
                    true, true);
  EXPECT_EQ(cam.Effects().ambientOcclusionMethod, engine::AmbientOcclusionMethod::ScalableAmbientObscurance);
}

// Brightness 0.5 is neutral. The exposure is 2 x brightness - 1 and the gamma is brightness - 0.5,
// so 0 gives -1 and -0.5, and 1 gives 1 and 0.5.
TEST(MenuCameraEffectsSwitches, BrightnessBecomesExposureAndGamma) {
  const std::array<std::array<float, 3>, 3> cases{{{0.5f, 0, 0}, {0, -1, -0.5f}, {1, 1, 0.5f}}};
  for (const auto& [brightness, exposure, gamma] : cases) {
    DirectorWorld w;
    engine::Camera& cam = w.PlayerCamera("Rig");
    Fx::SetGamma(brightness);
    EXPECT_FLOAT_EQ(cam.Effects().postExposure, exposure);
    EXPECT_FLOAT_EQ(cam.Effects().gamma, gamma);
  }
  MenuCameraEffects::ResetStatics();
  Fx::SetGamma(1);  // no director yet: nothing happens, nothing crashes
  Fx::EnableEffects(Fx::AntialiasType::MSAA, Fx::AmbientOcclusionMode::None, true, true, true, true, true);
}

// Two kinds of camera must be left alone: one the director does not know, and an override, which
// it does know.
TEST(MenuCameraEffectsSwitches, FocusOverrideOnlyForActivePlayerCameras) {
  DirectorWorld w;
  engine::Camera& cam = w.PlayerCamera("Rig");
  w.fx->OverrideDepthOfField(cam, 3.5f);
  EXPECT_FLOAT_EQ(cam.Effects().focusDistance, 3.5f);
  engine::Camera& stray = w.engine.CreateObject("Stray").AddComponent<engine::Camera>();
  const float before = stray.Effects().focusDistance;
  w.fx->OverrideDepthOfField(stray, 1);
  EXPECT_FLOAT_EQ(stray.Effects().focusDistance, before);
  // An override camera is active but has no focus of its own.
  engine::Camera& lobby = *w.fx->OverrideCamera(w.engine.CreateObject("Lobby"), true);
  // Makes sure the lobby camera is in the active list; otherwise its unchanged focus could be
  // explained by its not being found.
  ASSERT_NE(w.fx->FindCamera(lobby), nullptr);
  const float lobbyBefore = lobby.Effects().focusDistance;
  w.fx->OverrideDepthOfField(lobby, 2);
  EXPECT_FLOAT_EQ(lobby.Effects().focusDistance, lobbyBefore);
}

// With a (headless) renderer: the sky, the credits volume and what the cameras draw.
struct RenderedDirectorWorld : DirectorWorld {
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless(160, 120);
  RenderedDirectorWorld() {
    renderer->SetRecordDraws(true);
    engine.AddSystem(renderer.get());
  }
  // The derived part goes before the base, so the renderer is destroyed while the engine still
  // exists. This struct owns it; AddSystem was given a plain pointer.
  ~RenderedDirectorWorld() { renderer.reset(); }
  engine::RenderSettings& Settings() { return renderer->Settings(); }
};

// Follows the credits tint from the channel through the director's copy of the sky to the drawn
// clear colour, and the credits volume from off to half weight and off again.
TEST(MenuCameraEffectsSky, TheCreditsTintTheDirectorsOwnSkyAndWeighTheCreditsVolume) {
  RenderedDirectorWorld w;
  auto sky = engine::Material::Make("Unlit/Color", "Sky");
  sky->SetColor("_Tint", engine::Color::white());
  w.Settings().skyColor = engine::Color::white();
  w.Settings().skybox = sky;
  engine::Object& vo = w.engine.CreateObject("Credits Volume");
  auto& volume = vo.AddComponent<engine::PostProcessVolume>();
  volume.SetIsGlobal(true);
  vo.SetActive(false);
  w.fx->creditsPostProcessVolume = &volume;
  // Called by hand once the skybox and the volume are in place, because it copies the skybox
  // material that is set at that time.
  w.fx->Initialize();
  ASSERT_NE(w.fx->skyboxMaterial, nullptr);
  EXPECT_EQ(w.fx->defaultSkyboxMaterial, sky);
  EXPECT_EQ(w.Settings().skybox, w.fx->skyboxMaterial) << "the director's copy is the sky";

  Fx::FadeInCredits();  // 1.5 s
  w.fx->Step(0.75f);
  const engine::Color half = w.fx->skyTint;
  EXPECT_FLOAT_EQ(half.g, (0.585f + 125.0f / 255) / 2);
  EXPECT_EQ(w.fx->skyboxMaterial->GetColor("_Tint"), half);
  EXPECT_EQ(sky->GetColor("_Tint"), engine::Color::white()) << "the scene's own material is left alone";
  EXPECT_TRUE(vo.ActiveSelf());
  EXPECT_FLOAT_EQ(volume.Weight(), 0.5f);
  w.engine.CreateObject("Cam").AddComponent<engine::Camera>();
  // A frame of zero seconds draws without moving the transition on, so the drawn colour can be
  // compared with the half-way tint. The sky colour is white, which leaves the tint unchanged in
  // the clear colour.
  w.engine.Frame(0);
  const engine::Color clear = w.renderer->LastFrame().cameras.at(0).clearColor;
  EXPECT_FLOAT_EQ(clear.r, half.r);
  EXPECT_FLOAT_EQ(clear.b, half.b);

  // A level load puts the scene's material back; the next step makes the copy the sky again.
  w.Settings().skybox = sky;
  w.fx->Step(0.01f);
  EXPECT_EQ(w.Settings().skybox, w.fx->skyboxMaterial);

  Fx::FadeOut(1);
  w.fx->Step(2);
  EXPECT_FLOAT_EQ(volume.Weight(), 0);
  EXPECT_FALSE(vo.ActiveSelf()) << "off while the credits channel is 0";
  EXPECT_EQ(w.fx->skyboxMaterial->GetColor("_Tint"), w.fx->defaultSkyboxColor);
}

// The credits must also work in a scene without a skybox: Initialize makes no material of its own,
// and the channel still reaches 1.
TEST(MenuCameraEffectsSky, WithoutASkyMaterialThereIsNothingToCopy) {
  RenderedDirectorWorld w;
  w.fx->Initialize();
  EXPECT_EQ(w.fx->skyboxMaterial, nullptr);
  EXPECT_EQ(w.Settings().skybox, nullptr);
  Fx::FadeInCredits();
  w.fx->Step(2);
  EXPECT_FLOAT_EQ(w.fx->creditsAdjust, 1);
}

TEST(MenuCameraEffectsCameras, TheMenuOffsetSurvivesTheCameraLayersProjectionReset) {
  RenderedDirectorWorld w;
  CameraController3& rig = w.engine.CreateObject("Rig").AddComponent<CameraController3>();
  engine::Camera* cam = w.fx->AddFloppet(rig, nullptr);
  auto* layer = cam->GetObject().GetComponent<engine::PostProcessLayer>();
  ASSERT_NE(layer, nullptr) << "a camera made without a template still has its layer";
  Fx::FadeInMainMenu();
  w.fx->Step(1);
  // Draws a frame so that the layer's projection reset takes place; with zero seconds the channels
  // stay where they are.
  w.engine.Frame(0);
  const engine::Matrix4x4 p = w.renderer->LastFrame().cameras.at(0).projection;
  EXPECT_FLOAT_EQ(p(0, 2), -0.23f);
  EXPECT_FLOAT_EQ(p(1, 2), 0.23f);
  ExpectNear(layer->ProjectionOffset(), {-0.23f, 0.23f});
  // A point straight ahead is drawn 0.23 to the right of and 0.23 below the middle.
  const engine::Vector3 ahead = cam->WorldToViewportPoint(cam->GetTransform().Position() + cam->GetTransform().Forward() * 4);
  // Turns a viewport position from 0..1 into -1..1: x 0.615 becomes 0.23. The sign is opposite to
  // the matrix entry because a point 4 ahead has a view depth of -4, and -0.23 x -4 / 4 = 0.23.
  EXPECT_NEAR(ahead.x * 2 - 1, 0.23f, 1e-4f);
  EXPECT_NEAR(ahead.y * 2 - 1, -0.23f, 1e-4f);
  Fx::FadeOut(0.1f);
  w.fx->Step(1);
  w.engine.Frame(0);
  // With the offset back at zero the custom projection must be dropped altogether, not replaced by
  // one with a zero shift.
  EXPECT_FALSE(cam->HasCustomProjection());
  EXPECT_EQ(layer->ProjectionOffset(), engine::Vector2::zero());
}

// Frames gathered before the override no longer fit the view, so the layer's history is reset once
// when the camera comes back on. Switching it off does not count as a reset.
TEST(MenuCameraEffectsCameras, APlayerCameraSwitchedBackOnForgetsItsEarlierFrames) {
  DirectorWorld w;
  CameraController3& rig = w.engine.CreateObject("Rig").AddComponent<CameraController3>();
  engine::Camera* cam = w.fx->AddFloppet(rig, nullptr);
  auto* layer = cam->GetObject().GetComponent<engine::PostProcessLayer>();
  ASSERT_NE(layer, nullptr);
  const int before = layer->HistoryResets();
  w.fx->OverrideCamera(w.engine.CreateObject("Lobby"), true);
  EXPECT_EQ(layer->HistoryResets(), before);
  w.fx->RemoveOverride();
  EXPECT_EQ(layer->HistoryResets(), before + 1);
}

}  // namespace
