/*
 * Runs the title as one coroutine and two per-frame hooks that talk through a few members.
 * TitleRoutine paces the logos against the soundtrack clock and advances floppetState; FrameTick
 * moves the figure according to that state and sets skipLogos, which cuts the routine's waits
 * short. ReleaseLatch then sets syncCamera, and from there AfterFrameTick drives the camera and
 * decides when EndTitle runs. FindActors has to come first on both the played and the skipped
 * path, because the figure and camera steps do nothing without the references it fills in.
 */
#include "game/StartupExperience.h"

#include "audio/Sound2.h"
#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/FloppetMotion2.h"
#include "character/MenuCameraEffects.h"
#include "character/Ragdoll.h"
#include "core/Dependencies.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "game/AnimateFloppetLogo.h"
#include "game/App.h"
#include "game/Game.h"
#include "game/IntroDrones.h"
#include "game/StartupExperienceGeometry.h"
#include "game/TitleLogo.h"
#include "menus/MenuSystem.h"

StartupExperienceUI* StartupExperienceUI::instance = nullptr;
StartupExperienceController* StartupExperienceController::instance = nullptr;

namespace {
// A missing object or one without an animator is passed over, so the title still runs when the
// scene leaves a logo out.
void PlayState(const engine::Ref<engine::Object>& logo, const char* state) {
  engine::Object* o = logo.Get();
  if (engine::UiAnimator* a = o ? o->GetComponent<engine::UiAnimator>() : nullptr) a->Play(state);
}
void Deactivate(const engine::Ref<engine::Object>& logo) {
  if (engine::Object* o = logo.Get()) o->SetActive(false);
}
// Where the figure is: its waist (the parts move, the figure's root object stays behind).
engine::Vector3 FigurePosition(const Floppet& f) {
  // Without a ragdoll or a waist part the root's own position has to serve.
  const Ragdoll* body = f.ragdoll.Get();
  const engine::Object* waist = body ? body->partWaist.transform.Get() : nullptr;
  return waist ? waist->GetTransform().Position() : f.GetTransform().Position();
}
// Moves the whole figure (its parts are the root's descendants) so that its waist is at
// `target`. Not Floppet::SetPosition: that scrolls the player camera along, and the title holds
// the camera where it is.
void PlaceFigure(Floppet& f, const engine::Vector3& target) {
  // The root moves by the distance the waist is off. With the root at (0, 0, 0), the waist at
  // (0.2, 5, 0) and a target of (0, 20, 0), the root goes to (-0.2, 15, 0) and the waist lands on
  // the target.
  f.GetTransform().SetPosition(f.GetTransform().Position() + (target - FigurePosition(f)));
}
// Null until Initialize has run and again after OnDestroyed. FrameTick also uses it to tell
// whether a press can still skip logos.
engine::Object* TitleTexts() { return StartupExperienceUI::instance ? &StartupExperienceUI::instance->GetObject() : nullptr; }
}  // namespace

// --- the title's texts -------------------------------------------------------------------------

void StartupExperienceUI::Initialize() {
  // Set here and not when the component is built, so code that reads the instance must expect null
  // until then. It comes before OnInitialized so that whatever runs from that call already finds
  // it.
  instance = this;
  Dependencies::OnInitialized(this);
}

void StartupExperienceUI::OnDestroyed() {
  // A newer instance that has taken the place is left alone.
  if (instance == this) instance = nullptr;
}

bool StartupExperienceUI::ControllerAvailable() {
  if (!engine::Input::HasInstance()) return false;
  for (const auto& d : engine::Input::Instance().Devices()) {
    if (d && !d->Name().empty()) return true;
  }
  return false;
}

// An empty text fits. "Éric" passes, while "René" fails at its last letter, whose bytes are C3 A9.
// Control characters such as a line break fail too.
bool StartupExperienceUI::FitsWrittenByFont(std::string_view utf8) {
  // Decode just enough UTF-8 to tell the one accented capital the font has from everything else.
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 32 && c <= 126) {
      ++i;
      continue;
    }
    // The bounds test comes before the second byte is read, so a text cut off after 0xC3 is
    // rejected without reading past its end. An É written as E plus a combining accent is also
    // rejected, since the accent's bytes match neither case.
    if (c == 0xC3 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x89) {  // U+00C9
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

void StartupExperienceUI::OnFirstFrame() {
  if (engine::Text* t = pressPrompt.Get())
    t->SetText(ScriptLocalization::Get(ControllerAvailable() ? controllerStartTerm : keybaordStartTerm));
  if (engine::Text* t = writtenByLabel.Get()) {
    const std::string text = ScriptLocalization::Get(writtenByTerm);
    t->SetText(text);
    // The choice is made for the whole text: a single character outside the set selects
    // menuSDFFont for the entire label.
    writtenByFontUsed = FitsWrittenByFont(text) ? writtenByFont : menuSDFFont;
  }
}

// --- the start-up role -------------------------------------------------------------------------

void StartupExperienceController::OnBuilt() {
  instance = this;
  auto& engine = engine::Engine::Instance();
  // Arriving in this scene with a Game already alive must not produce a second root.
  if (Game::instance || engine.FindObjectOfType<Game>(true)) return;
  engine::Object* root = engine::SceneFile::Instantiate(gamePrefab);
  if (!root) {
    engine::Log::Error("the game root template \"" + gamePrefab + "\" could not be made");
    return;
  }
  engine.DontDestroyOnLoad(*root);
}

void StartupExperienceController::OnFirstFrame() { StartRoutine(StartApp()); }

void StartupExperienceController::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

engine::Routine StartupExperienceController::StartApp() {
  co_await engine::Frames(3);
  Dependencies::Initialize<App>();
  // One frame for the systems that wait for App (a launch link is handed to the transport so),
  // or the start-up would not see the invitation and play the title instead of joining.
  co_await engine::NextFrame();
  if (App::instance) App::instance->BeginStartup();
  if (engine::Object* cam = backgroundCamera.Get()) engine::Engine::Instance().Destroy(*cam);
}

// --- the title role ----------------------------------------------------------------------------

void StartupExperienceController::FindActors() {
  auto& engine = engine::Engine::Instance();
  // The static instances are tried first; the search through the scene is the fallback.
  cameraEffects = MenuCameraEffects::instance ? MenuCameraEffects::instance : engine.FindObjectOfType<MenuCameraEffects>();
  cameraController = engine.FindObjectOfType<CameraController3>();
  // Cleared first, so that a figure from an earlier call is not kept when the list now holds no
  // live one. The first live entry wins.
  floppet = nullptr;
  for (const auto& f : Floppet::all) {
    if (f) {
      floppet = f.Get();
      break;
    }
  }
  ragdoll = floppet ? floppet->ragdoll.Get() : nullptr;
  // A reference that is already set, from the scene for instance, takes precedence.
  if (!drones) drones = IntroDrones::instance ? IntroDrones::instance : engine.FindObjectOfType<IntroDrones>();
}

// The clock that TitleRoutine waits on. An override comes first, then the drones' own time; with
// neither, the time since the scene loaded keeps the title moving.
double StartupExperienceController::Drones() const {
  if (IntroDrones::clockOverride) return IntroDrones::clockOverride();
  const IntroDrones* d = drones.Get();
  return d ? d->DronesTime() : engine::Engine::Instance().TimeSinceSceneLoad();
}

void StartupExperienceController::PlayStartupExperience() { StartRoutine(TitleRoutine()); }

void StartupExperienceController::SkipStartupExperience(const std::string& invitation) {
  // LeaveGameStartupXP works on the figure and camera found here and would return at once without
  // them.
  FindActors();
  if (engine::Object* texts = TitleTexts()) {
    texts->SetActive(false);
    engine::Engine::Instance().Destroy(*texts);
  }
  LeaveGameStartupXP();
  DestroyStartupStuff();
  MenuSystem::ShowMainMenu(true, false);
  // Joining itself is started by the deep-link handler with the search token and password.
  if (!invitation.empty()) engine::Log::Info("[MobileDeepLink] launched with an invitation");
}

// Each switch set here has its counterpart in LeaveGameStartupXP, so a change to one needs the
// same in the other. With no figure the camera is left untouched as well.
void StartupExperienceController::EnterGameStartupXP() {
  if (!floppet) return;
  floppet->disableInput = true;
  if (FloppetMotion2* m = floppet->motionControl2.Get()) m->SetEnabled(false);
  if (ragdoll) ragdoll->AllowHandBallRotation(false);
  if (CameraController3* rig = cameraController.Get()) {
    rig->SetEnabled(false);
    // The fixed viewpoint for the logos and the fall. ReleaseLatch measures the camera's offset
    // from here, so this height also affects how far the figure drops before the title ends.
    rig->GetTransform().SetPosition({-0.5f, 4, 0});
  }
}

// Writes fixed values instead of restoring saved ones, so SkipStartupExperience can call it
// without EnterGameStartupXP having run.
void StartupExperienceController::LeaveGameStartupXP() {
  if (!floppet) return;
  floppet->disableInput = false;
  if (FloppetMotion2* m = floppet->motionControl2.Get()) m->SetEnabled(true);
  if (ragdoll) ragdoll->AllowHandBallRotation(true);
  if (CameraController3* rig = cameraController.Get()) {
    rig->SetEnabled(true);
    rig->TransitionFromCurrent(3);
  }
}

void StartupExperienceController::DestroyStartupStuff() { engine::Engine::Instance().Destroy(GetObject()); }

void StartupExperienceController::ReleaseLatch() {
  // From now on FrameTick no longer pins the figure, even if the press came while it was still
  // high above the door.
  floppetState = FloppetState::ReleaseLatch;
  if (auto* geometry = GetObject().GetComponent<StartupExperienceGeometry>()) geometry->ReleaseDoor();
  syncCamera = true;
  // AfterFrameTick measures the timeout from this moment, so it has to be set together with
  // syncCamera. Unscaled time keeps the limit independent of the game's time scale.
  releaseTime = engine::Engine::Instance().UnscaledTime();
  const engine::Vector3 cam = cameraController ? cameraController->GetTransform().Position() : engine::Vector3{};
  const engine::Vector3 fig = floppet ? FigurePosition(*floppet) : engine::Vector3{};
  // Keeping this difference constant makes the camera fall with the figure. With the camera at y 4
  // and the waist at y 1.5 it is 2.5 high, so the camera reaches -2 when the waist is at -4.5.
  offset = cam - fig;
}

// Keys and controller buttons count for as long as they are held, mouse buttons only in the frame
// they go down. A key held since the logos therefore opens the trapdoor without a prompt, while a
// held mouse button does not.
bool StartupExperienceController::IsAnythingPressed() {
  if (!engine::Input::HasInstance()) return false;
  const engine::Input& in = engine::Input::Instance();
  if (in.ActiveDevice().AnyButtonIsPressed()) return true;
  if (in.AnyKey()) return true;
  const engine::Mouse& m = in.GetMouse();
  return m.GetButtonDown(0) || m.GetButtonDown(1) || m.GetButtonDown(2);
}

void StartupExperienceController::Begin() { MenuCameraEffects::BlackOut(); }
void StartupExperienceController::FadeOutDim() { MenuCameraEffects::FadeOutBlackOut(); }

engine::Routine StartupExperienceController::TitleRoutine() {
  FindActors();
  StartupExperienceUI* ui = StartupExperienceUI::instance;
  // All logo times count from here. With the default of 2 the publisher logo enters at 2 and
  // leaves at 5, the developer logo runs from 7.01 to 9.12, the partner logo from 11.12 to 14.12,
  // and the game's logo follows at 15.5.
  const double t0 = offsetTime;
  // Each wait is tested once per frame and ends at once when its condition already holds, so a
  // skip before the first logo runs every logo step in this one frame.
  auto waitFor = [this](double at, bool orSkip) -> engine::Routine {
    while (!(Drones() >= at || (orSkip && skipLogos))) co_await engine::NextFrame();
  };
  step = 2;
  EnterGameStartupXP();
  MenuCameraEffects::BlackOut();
  if (IntroDrones* d = drones.Get()) d->Play();
  step = 3;
  // Cannot be skipped: the screen stays black until the clock reaches 1, even if something is
  // pressed earlier.
  co_await waitFor(1, false);
  MenuCameraEffects::FadeOutBlackOut();
  step = 4;
  co_await waitFor(t0, true);
  if (ui) PlayState(ui->publisherLogo, "LogoIn");
  step = 5;
  co_await waitFor(t0 + 3, true);
  if (ui) PlayState(ui->publisherLogo, "LogoOut");
  step = 6;
  co_await waitFor(t0 + 5.01, true);
  if (ui) PlayState(ui->developerLogo, "LogoIn");
  step = 7;
  co_await waitFor(t0 + 7.12, true);
  if (ui) PlayState(ui->developerLogo, "LogoOut");
  step = 8;
  co_await waitFor(t0 + 9.12, true);
  if (ui) PlayState(ui->partnerLogo, "LogoIn");
  step = 9;
  co_await waitFor(t0 + 12.12, true);
  if (ui) PlayState(ui->partnerLogo, "LogoOut");
  step = 10;
  co_await waitFor(t0 + 13.5, true);
  // Read again because many frames may have passed, and OnDestroyed clears the instance.
  ui = StartupExperienceUI::instance;
  if (ui) {
    // After a skip, logos may have been told to enter and leave within the same frame. Switching
    // the objects off keeps them from playing over the game's logo.
    if (skipLogos) {
      Deactivate(ui->publisherLogo);
      Deactivate(ui->developerLogo);
      Deactivate(ui->partnerLogo);
    }
    if (engine::Object* logo = ui->floppetLogo.Get()) {
      logo->SetActive(true);
      PlayState(ui->floppetLogo, "FloppetLogoIn");
      if (auto* drop = logo->GetComponent<AnimateFloppetLogo>()) drop->StartRoutine(drop->DropAnimation());
    }
    PlayState(ui->gameByLine1, "GameByInOut");
    PlayState(ui->gameByLine2, "GameByInOut");
  }
  // A plain delay, tied neither to the soundtrack clock nor to skipLogos, so the game's logo gets
  // its second even after a skip. FrameTick holds the figure at y 20 meanwhile.
  co_await engine::Seconds(1);
  step = 11;
  // Only the state changes here; FrameTick does the moving from its next call.
  floppetState = FloppetState::Fall;
  step = 12;
  co_await waitFor(t0 + 13.2, true);
  promptShown = false;
  if (!IsAnythingPressed()) {
    step = 13;
    ui = StartupExperienceUI::instance;
    if (ui) PlayState(ui->pressAnything, "PressAnythingIn");
    promptShown = true;
    while (!IsAnythingPressed()) co_await engine::NextFrame();
  }
  step = 14;
  ReleaseLatch();
  ui = StartupExperienceUI::instance;
  if (ui) {
    PlayState(ui->floppetLogo, "FloppetLogoOut");
    // The prompt leaves only if it was brought in.
    if (promptShown) PlayState(ui->pressAnything, "PressAnythingOut");
  }
}

void StartupExperienceController::FrameTick() {
  Floppet* f = floppet.Get();
  // The reference is empty until FindActors has run, so presses made before the title starts are
  // not taken as a skip.
  if (!f) return;
  const engine::Vector3 here = GetTransform().Position();
  const engine::Vector3 forward{0, 0, 1}, right{1, 0, 0};
  switch (floppetState) {
    case FloppetState::HoldBeforeFall:
      // The figure is put back above the controller every frame, so it cannot drift or sink while
      // the logos play.
      PlaceFigure(*f, {here.x, 20, here.z});
      f->ControlVelocity(15, true);
      if (ragdoll) ragdoll->StretchHandsLegs(forward, right, 50);
      break;
    case FloppetState::Fall: {
      const engine::Vector3 p = FigurePosition(*f);
      // While the waist is above 2, x and z are pinned to the controller and y is left free: with
      // the controller at the origin, (0.3, 12, -0.1) becomes (0, 12, 0). At 2 or below the figure
      // is no longer steered.
      if (p.y > 2) {
        PlaceFigure(*f, {here.x, p.y, here.z});
        f->ControlVelocity(15, true);
        if (ragdoll) ragdoll->StretchHandsLegs(forward * 2 + right, right * 2 - forward, 10);
      }
      break;
    }
    case FloppetState::ReleaseLatch:
      break;
  }
  // Once set, the flag stays set, so a short press is enough to end every remaining skippable
  // wait.
  if (IsAnythingPressed() && TitleTexts()) skipLogos = true;
}

void StartupExperienceController::AfterFrameTick() {
  if (!syncCamera) return;
  CameraController3* rig = cameraController.Get();
  Floppet* f = floppet.Get();
  const bool timedOut = engine::Engine::Instance().UnscaledTime() - releaseTime >= kFallTimeout;
  // The height tested is the one set in the previous call, so the title ends one call after the
  // camera reaches -2. If the camera or the figure is missing, it ends at once and without the
  // warning.
  if (rig && f && rig->GetTransform().Position().y > -2 && !timedOut) {
    rig->GetTransform().SetPosition(FigurePosition(*f) + offset);
    return;
  }
  if (timedOut) engine::Log::Warning("the title camera never dropped below -2; entering the menu");
  EndTitle();
}

void StartupExperienceController::EndTitle() {
  // Fetched before anything is torn down: the texts are hidden first and destroyed last, after App
  // has been told that the start-up is finished.
  engine::Object* texts = TitleTexts();
  if (texts) texts->SetActive(false);
  // Stops AfterFrameTick from following the figure or ending the title a second time.
  syncCamera = false;
  LeaveGameStartupXP();
  DestroyStartupStuff();
  if (App::instance) App::instance->StartupFinished();
  if (texts) engine::Engine::Instance().Destroy(*texts);
}

// Covers four helper components from other headers as well as the two classes here. Members that
// are not listed, such as floppet, skipLogos and offset, are run-time state that the sequence
// fills in itself.
void StartupExperienceController::RegisterType() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<StartupExperienceController>("StartupExperienceController")
      .Field("gamePrefab", &StartupExperienceController::gamePrefab)
      .Field("backgroundCamera", &StartupExperienceController::backgroundCamera)
      .Field("offsetTime", &StartupExperienceController::offsetTime)
      .Field("drones", &StartupExperienceController::drones);
  r.Register<StartupExperienceUI>("StartupExperienceUI")
      .Field("pressPrompt", &StartupExperienceUI::pressPrompt)
      .Field("writtenByLabel", &StartupExperienceUI::writtenByLabel)
      .Field("controllerStartTerm", &StartupExperienceUI::controllerStartTerm)
      .Field("keybaordStartTerm", &StartupExperienceUI::keybaordStartTerm)
      .Field("writtenByTerm", &StartupExperienceUI::writtenByTerm)
      .Field("publisherLogo", &StartupExperienceUI::publisherLogo)
      .Field("developerLogo", &StartupExperienceUI::developerLogo)
      .Field("partnerLogo", &StartupExperienceUI::partnerLogo)
      .Field("floppetLogo", &StartupExperienceUI::floppetLogo)
      .Field("pressAnything", &StartupExperienceUI::pressAnything)
      .Field("gameByLine1", &StartupExperienceUI::gameByLine1)
      .Field("gameByLine2", &StartupExperienceUI::gameByLine2)
      .Field("menuSDFFont", &StartupExperienceUI::menuSDFFont)
      .Field("writtenByFont", &StartupExperienceUI::writtenByFont);
  r.Register<StartupExperienceGeometry>("StartupExperienceGeometry")
      .Field("left", &StartupExperienceGeometry::left)
      .Field("right", &StartupExperienceGeometry::right)
      .Field("doorRelease", &StartupExperienceGeometry::doorRelease)
      .Field("showDebug", &StartupExperienceGeometry::showDebug);
  r.Register<IntroDrones>("IntroDrones").Field("sound", &IntroDrones::sound);
  r.Register<TitleLogo>("TitleLogo")
      .Field("inState", &TitleLogo::inState)
      .Field("outState", &TitleLogo::outState)
      .Field("inOut", &TitleLogo::inOut)
      .Field("fadeTime", &TitleLogo::fadeTime)
      .Field("holdTime", &TitleLogo::holdTime);
  r.Register<AnimateFloppetLogo>("AnimateFloppetLogo").Field("animationTime", &AnimateFloppetLogo::animationTime);
}
