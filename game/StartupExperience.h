#pragma once
// The scene "Startup". The title controller creates the game root when there is none, starts
// App through the registry three frames after its first frame and hands over to
// App::BeginStartup, which either skips to the main menu (launch invitation) or plays the title
// sequence: drones, the studio logos, the game's logo, a prompt, and the player's own figure
// dropped through a trapdoor with the camera following it down; once the camera is at -2 or
// below (or 20 s after the trapdoor opened, should the figure never get there) App enters Menu.
// StartupExperienceUI holds the title's texts and logos, a registry service that App starts.
// Main thread only.
#include <string>

#include "core/IDependency.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
class UiAnimator;
}  // namespace engine
class CameraController3;
class Floppet;
class MenuCameraEffects;
class Ragdoll;
class IntroDrones;

class StartupExperienceUI : public engine::Component, public IDependency {
 public:
  static StartupExperienceUI* instance;
  /// Whether a game controller with a non-empty name is attached.
  static bool ControllerAvailable();
  /// Whether `text` can be set in the written-by font: every character is in 32..126 or 'É'.
  static bool FitsWrittenByFont(std::string_view utf8);

  engine::Ref<engine::Text> pressPrompt, writtenByLabel;
  std::string controllerStartTerm = "START/PressAnyButton";
  std::string keybaordStartTerm = "START/PressAnyKey";
  std::string writtenByTerm = "START/WrittenBy";
  /// The logos, objects with a UiAnimator of named states ("LogoIn"/"LogoOut" on the studio
  /// logos); any may be absent.
  engine::Ref<engine::Object> publisherLogo, developerLogo, partnerLogo, floppetLogo, pressAnything, gameByLine1,
      gameByLine2;
  std::string menuSDFFont = "sans";
  std::string writtenByFont = "serif";
  /// The font the written-by label was given at the first frame.
  std::string writtenByFontUsed;

  void Initialize() override;
  void OnDestroyed() override;
  /// The prompt's and the written-by label's texts (and the label's font).
  void OnFirstFrame() override;
};

class StartupExperienceController : public engine::Component {
 public:
  enum class FloppetState { HoldBeforeFall = 0, Fall = 1, ReleaseLatch = 2 };
  /// The menu is entered this long after the trapdoor opened even if the camera never dropped.
  static constexpr double kFallTimeout = 20.0;
  static StartupExperienceController* instance;

  /// Template of the game root (App, Game, NetGame and the registry services).
  std::string gamePrefab = "GameRoot";
  /// Destroyed once App has started.
  engine::Ref<engine::Object> backgroundCamera;
  /// Soundtrack seconds at which the first logo comes in.
  double offsetTime = 2;

  engine::Ref<IntroDrones> drones;
  engine::Ref<MenuCameraEffects> cameraEffects;
  engine::Ref<CameraController3> cameraController;
  engine::Ref<Floppet> floppet;
  engine::Ref<Ragdoll> ragdoll;
  bool skipLogos = false;
  FloppetState floppetState = FloppetState::HoldBeforeFall;
  engine::Vector3 offset;
  bool syncCamera = false;
  /// Whether the prompt was shown (the trapdoor was not opened by a key still held).
  bool promptShown = false;
  /// The title routine's last step reached (1..14), for the pacing's tests.
  int step = 0;
  double releaseTime = -1;

  /// Sets the instance; makes the game root when no Game exists yet.
  void OnBuilt() override;
  /// Three frames later: start App through the registry, App::BeginStartup, drop the camera.
  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// Holds, drops or lets go of the figure; a press while the title texts exist skips the logos.
  void FrameTick() override;
  /// The camera follows the falling figure; at -2 or below the title ends.
  void AfterFrameTick() override;

  /// The title sequence: logos and title while the figure falls into the menu; ends in
  /// App::StartupFinished.
  void PlayStartupExperience();
  /// Launched by an invitation (or none: empty): the main menu at once, then App::AcceptInvite.
  void SkipStartupExperience(const std::string& invitation);
  /// The figure's muscles and input off, the player camera off and placed at (-0.5, 4, 0).
  void EnterGameStartupXP();
  /// The figure and the player camera back to the game (the camera blends over 3 s).
  void LeaveGameStartupXP();
  /// Destroys the controller's own object (with the trapdoor).
  void DestroyStartupStuff();
  /// Opens the trapdoor; the camera follows the figure from now.
  void ReleaseLatch();
  /// Any controller button or key held, or mouse button 0..2 went down this frame.
  static bool IsAnythingPressed();
  void Begin();
  void FadeOutDim();
  void DropFloppet() { floppetState = FloppetState::Fall; }

  static void RegisterType();

 private:
  engine::Routine StartApp();
  engine::Routine TitleRoutine();
  void FindActors();
  void EndTitle();
  double Drones() const;
};
