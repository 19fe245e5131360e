#pragma once
// The screen-effects director: owns the game's rendering cameras (one per local player, laid out
// for split screen, or one override camera), eases eight screen channels (blur, zoom, view-centre
// offset x/y, vignette, dim, credits, master fade) toward the presets the menus and flows ask for,
// and pushes the channel values and the quality switches into the cameras' screen effects.
// Started by the game through the registry; stepped in AfterFrameTick on unscaled time, so fades
// run while the game is paused. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IDependency.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Material;
class Object;
class PostProcessVolume;
}  // namespace engine

class CameraController3;
class Ragdoll;

class MenuCameraEffects : public engine::Component, public IDependency {
 public:
  /// Values 0..3 are the post-processing anti-aliasing modes; MSAA is the camera's multisampling.
  enum class AntialiasType { None = 0, FastApproximateAntialiasing = 1, SubpixelMorphologicalAntialiasing = 2,
                             TemporalAntialiasing = 3, MSAA = 4 };
  enum class AmbientOcclusionMode { None = 0, ScalableAmbientObscurance = 1, MultiScaleVolumetricObscurance = 2 };

  /// One eased channel. Starts idle at its value.
  struct FloatTransition {
    float from = 0, to = 0, current = 0, duration = 0, time = 0;
    FloatTransition() = default;
    explicit FloatTransition(float v) : from(v), to(v), current(v) {}
    /// Restarts the ease from wherever the channel is now toward `target` over `seconds`.
    void Transition(float target, float seconds);
    /// Advances by dt seconds with easeInOutQuad (duration 0: at once). True when `current` moved.
    bool Step(float dt);
  };

  /// One rendering camera the director handles: the key `holder` is the camera's parent, by
  /// which a player's camera is found again; `hasDepthOfField` marks a player camera with its own
  /// focus (override cameras have none).
  struct GameCamera {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> holder;
    bool hasDepthOfField = false;
    /// Sets the camera's normalised rectangle for slot `number` of `total` viewports.
    void SetViewport(int number, int total) const;
  };

  static MenuCameraEffects* instance;
  /// Every viewport rectangle is clipped to this.
  static engine::Rect safeScreenClip;
  /// Whether a modal dialog overlay is showing (set by the menus; none: never).
  static std::function<bool()> dialogOverlayOn;

  /// Template of a rendering camera (a Camera, usually with GameCamera); empty: a bare camera.
  std::string cameraPrefab;

  std::vector<GameCamera> activeCameras;
  std::vector<GameCamera> gameCameras;
  GameCamera tempCamera;
  bool hasTempCamera = false;
  bool destroyTempOnExit = false;

  AntialiasType antialiasing = AntialiasType::TemporalAntialiasing;
  AmbientOcclusionMode occlusion = AmbientOcclusionMode::MultiScaleVolumetricObscurance;
  bool allowHDR = true, allowBloom = true, allowDepthOfField = true, allowChromaticAberration = true,
       allowExposure = true;
  /// Set while customisation is open: no depth of field.
  bool blockBlur = false;

  /// What the player camera reads each frame: the distance divisor of the menus' zoom (1 in
  /// play), the credits view's weight (0 in play) and the shift of every game camera's
  /// projection centre ((0, 0) in play), in normalised device units.
  float cameraZoom = 1;
  float creditsAdjust = 0;
  engine::Vector2 cameraCenter{};
  /// Seconds given to the channels by the next Transition.
  float transitionDuration = 0.5f;

  FloatTransition blur{0}, zoom{1}, offsetX{0}, offsetY{0}, vignette{0}, dim{0}, credits{0}, superMasterFade{0};
  /// 1 while a viewport is kept for a local player who is joining.
  int bonusViewports = 0;
  /// Brightness as colour grading: stops of post-exposure and the gamma offset (-0.5..0.5).
  float postExposure = 0, gamma = 0;
  engine::Color defaultSkyboxColor{0.585f, 0.585f, 0.585f, 1};
  engine::Color creditsSkyboxColor{121.0f / 255, 125.0f / 255, 127.0f / 255, 1};
  /// The sky tint: defaultSkyboxColor outside the credits, toward creditsSkyboxColor with them.
  engine::Color skyTint{0.585f, 0.585f, 0.585f, 1};
  /// The scene's sky material as Initialize found it, and the director's own copy of it, which is
  /// the sky from then on and takes skyTint as its "_Tint" while the credits move (none without a
  /// sky material or a renderer).
  std::shared_ptr<engine::Material> defaultSkyboxMaterial, skyboxMaterial;
  /// The credits look (scene data): its weight follows the credits channel, and its object is
  /// active only while that is above 0.
  engine::Ref<engine::PostProcessVolume> creditsPostProcessVolume;

  void Initialize() override;
  void OnDestroyed() override;
  void AfterFrameTick() override;

  /// Starts the seven channels (not the master fade) toward the values over transitionDuration.
  void Transition(float cameraZoom, engine::Vector2 cameraOffset, float blur, float vignette, float dim, float credits);
  /// Advances every channel by `time` seconds and pushes what changed.
  void Step(float time);
  void ApplyTransition() { Step(2 * transitionDuration); }

  /// For a local player that has just spawned: its rig's rendering camera (tagged "MainCamera",
  /// with GameCamera and the ragdoll's see-through), then the viewports laid out again.
  engine::Camera* AddFloppet(CameraController3& rig, Ragdoll* ragdoll);
  /// For a local player being removed: its camera records go and the viewports are laid out.
  void RemoveFloppet(CameraController3& rig);
  /// A camera made from cameraPrefab under `parent`, recorded as a player camera, laid out on the
  /// next SetupViewports. Off while an override is in force.
  engine::Camera* AddCamera(engine::Object& parent);
  /// Forgets every camera whose holder is `parent`.
  void RemoveCamera(engine::Object& parent);
  /// The active record of `camera`, or nullptr.
  GameCamera* FindCamera(const engine::Camera& camera);
  void SetupViewports();
  void SetNetJoinLocalSpinner(bool on);
  /// Replaces every player camera by the camera on `parent` (made from the template when it has
  /// none); with applyEffects it gets the screen effects.
  engine::Camera* OverrideCamera(engine::Object& parent, bool applyEffects);
  /// Back to the player cameras (also when no override is in force).
  void RemoveOverride();
  /// Sets the focus distance of an active player camera (metres); others are skipped.
  void OverrideDepthOfField(const engine::Camera& camera, float value);
  bool CreditsAdjustInTransition() const { return credits.to != credits.current; }

  void ApplyBlur();
  void ApplyVignette();
  void ApplyOcclusion(AmbientOcclusionMode mode);

  // Presets, on the instance (nothing without one).
  static void FadeInMainMenu();
  static void FadeInPauseMenu();
  static void FadeInLobby();
  static void FadeInCoopMenu();
  static void FadeInWebcamMenu();
  static void FadeInCredits();
  /// Fades the picture in over `duration` seconds (0: 0.5 s).
  static void FadeOut(float duration);
  /// Full blur, vignette and dim over `duration` seconds; zoom and offset keep their targets.
  static void FadeToBlack(float duration);
  static void FadeFromBlack(float duration);
  /// Black in this very frame.
  static void BlackOut();
  /// The start-up fade from black over 5 s.
  static void FadeOutBlackOut();
  static void SuperMasterFade(float target, float duration);
  static void EnterCustomization();
  static void LeaveCustomization();
  static void EnableEffects(AntialiasType antialiasing, AmbientOcclusionMode occlusion, bool enableHDR,
                            bool enableExposure, bool enableBloom, bool enableDepthOfField,
                            bool enableChromaticAberration);
  static void ApplyEffects();
  /// Turns the picture-changing effects off (true) while colours are picked from the screen.
  static void SuspendEffects(bool suspend);
  /// Brightness 0..1 (0.5 neutral) as post-exposure -1..1 and gamma -0.5..0.5.
  static void SetGamma(float gamma);
  /// Ambient occlusion off (force) or back to the chosen mode.
  static void ForceDisableOcclusion(bool force);
  static bool OcclusionForcedOff() { return occlusionForcedOff; }
  /// The master target of the picture: 1 while it is (fading to) black, 0 while it is shown.
  static float FadeTarget() { return instance ? instance->dim.to : 0.0f; }
  /// The presets asked for, in order ("FadeOut(1)"), for the flows' tests.
  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics();
  /// The rectangle of viewport `number` of `total`, clipped to safeScreenClip.
  static engine::Rect ViewportRect(int number, int total);

  static void RegisterType();

 private:
  GameCamera WrapCamera(engine::Camera& camera);
  engine::Camera* MakeCamera(engine::Object& parent);
  void SuspendOn(bool on);
  static bool occlusionForcedOff;
  static std::vector<std::string> calls;
};
