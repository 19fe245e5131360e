#pragma once
// The customisation scene's controller: the display figure on its turntable, the working copy of
// the player's skin it wears, and the stores a change ends in. Every edit (a part, a colour, a
// previewed preset) dresses the display figure only; nothing is stored until CommitParts,
// ApplyLoadedPreset or SavePreset, and Rollback shows the stored skin again.
//
// App hands it the action to run once it is active in the scene, and tears it down when the
// player leaves customisation. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/RagdollPresetMetadata.h"
#include "content/WorkshopItemType.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}
class CustomizationCameraController;
class PresetRepository;
class RagdollCustomization;

class CustomizationController : public engine::Component {
 public:
  static CustomizationController* instance;
  /// Run (once, then cleared) when the controller has become active in the scene.
  static std::function<void()> onInitialized;
  /// Makes the display figure under the anchor; by default an instance of figureTemplate, locked
  /// so that physics leaves it standing, with a dresser on its ragdoll. Null when none can be made.
  static std::function<RagdollCustomization*(engine::Object& anchor, const std::string& figureTemplate)> figureFactory;
  /// The audio listener pinned to the camera while customising and released after (filled by
  /// the application, which owns the listener).
  static std::function<void(engine::Object* pinTo)> pinListener;

  static constexpr int kStandardIconSize = 512;
  static constexpr const char* kActivePlayerKey = "MainSkinIndex";

  engine::Ref<engine::Camera> thumbnailCamera;
  engine::Ref<CustomizationCameraController> cameraController;
  engine::Ref<engine::Object> turntable, mainCharacter;
  std::string figureTemplate = "Floppet";

  bool showBoth = true;
  int activePlayer = 0;
  float transitionDuration = 0.5f, transitionPhase = 1, angleFrom = 0, angleTo = 0;

  RagdollCustomization* customization() const { return customization_.Get(); }
  /// The figure being edited; null before Initialize.
  RagdollCustomization* activeCustomization() const { return activeCustomization_.Get(); }
  engine::Camera* mainCamera() const;

  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// The turntable's turn.
  void FrameTick() override;

  /// Screen effects into customisation mode, the local game stopped, the display figure made and
  /// dressed from the stored skin, the turntable reset, missing preset thumbnails rendered.
  void Initialize();
  /// Leaves customisation: effects back, the instance forgotten, the listener released, the
  /// local game started again.
  static void Teardown();

  void ReloadSkin(int playerIdx);
  void Rollback() { ReloadSkin(activePlayer); }
  void CommitParts();
  std::shared_ptr<RagdollPresetPartMetadata> GetPart(WorkshopItemType part) const;
  /// Wears `data` (none: nothing) as that part, its colours the model's own; the old painted
  /// texture is not carried over.
  void SetPart(WorkshopItemType part, std::shared_ptr<RagdollPresetPartMetadata> data);
  engine::Color GetColor(WorkshopItemType part, int channel) const;
  void SetColor(WorkshopItemType part, int channel, const engine::Color& color);
  void ClearColors();
  /// Dresses the figure with `preset` as a preview.
  void LoadPreset(const std::shared_ptr<RagdollPresetMetadata>& preset);
  /// The previewed preset becomes the skin and the chosen preset.
  void ApplyLoadedPreset();
  std::shared_ptr<RagdollPresetMetadata> GetSkin() const;
  std::string GetSkinPresetReference() const;
  /// Stores the figure's look as a preset (over saveOver's folder, else a new one) with a
  /// thumbnail, then shows the stored skin. Throws std::logic_error("Too many presets!") when a
  /// new folder is needed and none is left.
  std::shared_ptr<RagdollPresetMetadata> SavePreset(const RagdollPresetMetadata* saveOver, const std::string& title,
                                                    const std::string& description);
  void DeletePreset(const std::shared_ptr<RagdollPresetMetadata>& preset);
  /// Renders `camera` once into a 512 x 512 picture written to thumbPath (a PNG); false when
  /// nothing could be rendered or written.
  static bool CaptureThumbnail(engine::Camera* camera, const std::string& thumbPath);
  /// Renders the thumbnail of every preset that has none, then shows the stored skin again.
  /// Returns how many were made.
  int EnsureThumbnails(const std::vector<std::shared_ptr<RagdollPresetMetadata>>& items);
  /// Stores the choice ("MainSkinIndex", saved at once) and turns the turntable toward it:
  /// 0 faces player 0, anything else 180 degrees, always toward increasing angles.
  void SetActivePlayer(int index);
  void ShowActive();
  void ShowBoth();
  /// The turntable's yaw, 0 .. 360.
  float TurntableYaw() const;

 private:
  PresetRepository* Presets() const;
  void Redress(bool colorsOnly);
  void SetTurntableYaw(float yaw);

  engine::Ref<RagdollCustomization> customization_, activeCustomization_;
};
