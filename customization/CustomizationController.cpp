/*
 * Shows one display figure in a working copy of the stored skin and carries the player's changes
 * from that copy into the preset repository. Initialize has to come first, because it makes the
 * figure that the edit methods look up; without a figure they return and change nothing. SetPart
 * and SetColor alter the preset the figure wears and pass it to ApplyPreset, while the storing
 * methods write that preset out and finish with ReloadSkin, so the figure ends up in what was
 * stored. SetActivePlayer sets up a turn of the turntable that FrameTick plays out. Thumbnail
 * rendering borrows the same figure and turntable and puts both back afterwards.
 */
#include "customization/CustomizationController.h"

#include <cmath>

#include "character/MenuCameraEffects.h"
#include "character/Ragdoll.h"
#include "content/FileTools.h"
#include "content/PresetRepository.h"
#include "content/WorkshopRepository.h"
#include "core/Ease.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "core/save/PlatformSaveManager.h"
#include "customization/CustomizationCameraController.h"
#include "customization/RagdollCustomization.h"
#include "customization/RagdollModel.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetGame.h"

CustomizationController* CustomizationController::instance = nullptr;
std::function<void()> CustomizationController::onInitialized;
std::function<void(engine::Object*)> CustomizationController::pinListener;
std::function<RagdollCustomization*(engine::Object&, const std::string&)> CustomizationController::figureFactory =
    [](engine::Object& anchor, const std::string& figureTemplate) -> RagdollCustomization* {
  engine::Object* root = engine::SceneFile::Instantiate(figureTemplate, &anchor);
  Ragdoll* ragdoll = root ? root->GetComponentInChildren<Ragdoll>(true) : nullptr;
  if (!ragdoll) {
    engine::Log::Error("the display figure \"" + figureTemplate + "\" has no ragdoll");
    // A template without a ragdoll is removed again, so a failed attempt leaves no stray object
    // under the anchor. Initialize accepts the null and goes on without a figure.
    if (root) engine::Engine::Instance().Destroy(*root);
    return nullptr;
  }
  ragdoll->Lock();
  // The figure's rolling ball and anything else under the template stand still too.
  for (engine::RigidBody* b : root->GetComponentsInChildren<engine::RigidBody>(true)) b->SetIsKinematic(true);
  engine::Object& o = ragdoll->GetObject();
  RagdollCustomization* c = o.GetComponent<RagdollCustomization>();
  // A dresser already on the ragdoll is reused, since a second one would keep its own set of part
  // slots for the same body.
  return c ? c : &o.AddComponent<RagdollCustomization>();
};

void CustomizationController::OnFirstFrame() {
  instance = this;
  if (!cameraController) cameraController = GetObject().GetComponent<CustomizationCameraController>();
  // The exchange empties the static before the action runs. The action therefore runs once, and if
  // it sets a new onInitialized itself, that one is kept for the next controller.
  if (auto run = std::exchange(onInitialized, nullptr)) run();
}

void CustomizationController::OnDestroyed() {
  // Teardown may have cleared the pointer already, or another controller may have taken it over;
  // that one must not be wiped here.
  if (instance == this) instance = nullptr;
}

engine::Camera* CustomizationController::mainCamera() const {
  return cameraController ? cameraController->MainCamera() : nullptr;
}

PresetRepository* CustomizationController::Presets() const {
  return WorkshopRepository::instance ? &WorkshopRepository::instance->presetRepo : nullptr;
}

void CustomizationController::Initialize() {
  MenuCameraEffects::EnterCustomization();
  if (Multiplayer::NetGame::instance) Multiplayer::NetGame::instance->StopLocalGame();
  if (pinListener && cameraController && cameraController->cameraHolder) pinListener(cameraController->cameraHolder.Get());
  engine::Object* anchor = mainCharacter ? mainCharacter.Get() : &GetObject();
  customization_ = figureFactory ? figureFactory(*anchor, figureTemplate) : nullptr;
  // Works on customization_, so it must follow the factory call. The edit methods use
  // activeCustomization_ and start to work once that is set below.
  ReloadSkin(0);
  activePlayer = 0;
  activeCustomization_ = customization_;
  if (turntable) turntable->GetTransform().SetLocalRotation(engine::Quaternion::identity());
  // Phase 1 means no turn is running: FrameTick returns at once and leaves the yaw just reset
  // alone.
  transitionPhase = 1;
  if (WorkshopRepository* repo = WorkshopRepository::instance) {
    repo->ReloadLocalPresets();
    const auto& local = repo->presetRepo.BySource(WorkshopItemSource::LocalWorkshop);
    // The list is copied into a vector of shared pointers, which keeps the presets alive while
    // their pictures are rendered.
    EnsureThumbnails({local.begin(), local.end()});
  }
}

// Static and free of member access, so it can be called whether or not the controller object still
// exists.
void CustomizationController::Teardown() {
  MenuCameraEffects::LeaveCustomization();
  instance = nullptr;
  if (pinListener) pinListener(nullptr);
  if (Multiplayer::NetGame::instance) Multiplayer::NetGame::instance->StartLocalGame();
}

void CustomizationController::ReloadSkin(int playerIdx) {
  RagdollCustomization* figure = customization_.Get();
  PresetRepository* presets = Presets();
  if (!figure || !presets) return;
  std::shared_ptr<RagdollPresetMetadata> skin = presets->GetPlayerSkin(playerIdx);
  // A missing skin may just not be loaded yet, so the skins are loaded once and looked up again.
  // If there is still none, the default skin is worn.
  if (!skin) {
    presets->LoadSkins();
    skin = presets->GetPlayerSkin(playerIdx);
  }
  // The figure gets a clone. Edits write straight into figure->preset, and without the copy they
  // would change the repository's skin before anything was committed.
  figure->ApplyPreset(skin ? PresetRepository::ClonePreset(*skin) : PresetRepository::CreateDefaultSkin(), false);
}

void CustomizationController::CommitParts() {
  RagdollCustomization* figure = activeCustomization_.Get();
  PresetRepository* presets = Presets();
  if (!figure || !figure->preset || !presets) return;
  presets->SaveSkin(activePlayer, figure->preset);
  // Gives the figure a fresh clone, so later edits do not reach the object just handed to
  // SaveSkin.
  ReloadSkin(activePlayer);
}

std::shared_ptr<RagdollPresetPartMetadata> CustomizationController::GetPart(WorkshopItemType part) const {
  RagdollCustomization* figure = activeCustomization_.Get();
  return figure && figure->preset ? figure->preset->GetPart(part) : nullptr;
}

void CustomizationController::SetPart(WorkshopItemType part, std::shared_ptr<RagdollPresetPartMetadata> data) {
  RagdollCustomization* figure = activeCustomization_.Get();
  if (!figure || !figure->preset) return;
  if (data) data->suppressCustomTexture = true;
  figure->preset->SetPart(part, data);
  figure->ApplyPreset(figure->preset, false);
  // The model exists only after ApplyPreset has bound it, so its colours are copied into the
  // preset afterwards. The model is null when the part could not be bound or another worn part
  // forbids it, and the preset's colours then stay as they are. The part must be one of the four
  // body types, as GetModel throws for others.
  if (RagdollModel* model = figure->GetModel(part); model && data) {
    figure->preset->SetColor(part, 1, model->color1);
    figure->preset->SetColor(part, 2, model->color2);
    figure->preset->SetColor(part, 3, model->color3);
  }
}

engine::Color CustomizationController::GetColor(WorkshopItemType part, int channel) const {
  RagdollCustomization* figure = activeCustomization_.Get();
  return figure && figure->preset ? figure->preset->GetColor(part, channel) : engine::Color(0, 0, 0, 0);
}

void CustomizationController::SetColor(WorkshopItemType part, int channel, const engine::Color& color) {
  RagdollCustomization* figure = activeCustomization_.Get();
  if (!figure || !figure->preset) return;
  figure->preset->SetColor(part, channel, color);
  figure->ApplyPreset(figure->preset, false);
}

void CustomizationController::ClearColors() {
  RagdollCustomization* figure = activeCustomization_.Get();
  if (figure && figure->preset) figure->preset->ClearColors();
}

void CustomizationController::LoadPreset(const std::shared_ptr<RagdollPresetMetadata>& preset) {
  RagdollCustomization* figure = activeCustomization_.Get();
  if (!figure || !preset) return;
  figure->ApplyPreset(preset, false);
}

void CustomizationController::ApplyLoadedPreset() {
  RagdollCustomization* figure = activeCustomization_.Get();
  PresetRepository* presets = Presets();
  if (!figure || !figure->preset || !presets) return;
  presets->SelectSkinPreset(activePlayer, *figure->preset);
  ReloadSkin(activePlayer);
}

std::shared_ptr<RagdollPresetMetadata> CustomizationController::GetSkin() const {
  PresetRepository* presets = Presets();
  return presets ? presets->GetPlayerSkin(activePlayer) : nullptr;
}

std::string CustomizationController::GetSkinPresetReference() const {
  return PresetRepository::GetSkinPresetReference(activePlayer);
}

std::shared_ptr<RagdollPresetMetadata> CustomizationController::SavePreset(const RagdollPresetMetadata* saveOver,
                                                                           const std::string& title,
                                                                           const std::string& description) {
  RagdollCustomization* figure = activeCustomization_.Get();
  PresetRepository* presets = Presets();
  if (!figure || !figure->preset || !presets) return nullptr;
  auto saved = presets->SaveSkinAsPreset(activePlayer, *figure->preset, saveOver, title, description);
  // The picture is taken after the save, because the path comes from the saved preset, and before
  // ReloadSkin, while the figure still wears the look being saved. A failed picture is logged and
  // the preset is still returned.
  if (saved && !CaptureThumbnail(thumbnailCamera.Get(), saved->ThumbPath()))
    engine::Log::Warning("Preset thumbnail not rendered: " + saved->ThumbPath());
  ReloadSkin(activePlayer);
  return saved;
}

void CustomizationController::DeletePreset(const std::shared_ptr<RagdollPresetMetadata>& preset) {
  if (PresetRepository* presets = Presets(); presets && preset) presets->DeletePreset(preset);
}

bool CustomizationController::CaptureThumbnail(engine::Camera* camera, const std::string& thumbPath) {
  if (!camera || thumbPath.empty()) return false;
  std::vector<uint8_t> png;
  // The camera's target and the active texture are remembered here and put back after the try
  // block, so a failed render restores them as well.
  const auto previous = camera->TargetTexture();
  engine::RenderTexture* active = engine::RenderTexture::Active();
  try {
    auto target = engine::RenderTexture::Make(kStandardIconSize, kStandardIconSize, 16);
    camera->SetTargetTexture(target);
    camera->Render();
    // ReadPixels is given no source: it reads the active texture, so the target has to be made
    // active first.
    engine::RenderTexture::SetActive(target.get());
    auto picture = engine::Texture2D::Create(kStandardIconSize, kStandardIconSize, engine::TextureFormat::RGBA32, false);
    picture->ReadPixels(engine::Rect(0, 0, kStandardIconSize, kStandardIconSize), 0, 0, false);
    png = picture->EncodeToPNG();
  } catch (const std::exception& e) {
    // Without a renderer (a headless run) there is nothing to draw with: the preset keeps no
    // picture and gets one at the next windowed visit.
    engine::Log::Warning(std::string("Thumbnail not rendered: ") + e.what());
  }
  engine::RenderTexture::SetActive(active);
  camera->SetTargetTexture(previous);
  // An exception before the encoding leaves png empty, so no file is written and the next
  // EnsureThumbnails tries again.
  return !png.empty() && FileTools::WriteAllBytes(thumbPath, png);
}

int CustomizationController::EnsureThumbnails(const std::vector<std::shared_ptr<RagdollPresetMetadata>>& items) {
  // Remembered up front because ShowActive below sets showBoth to false.
  const bool wasShowingBoth = showBoth;
  int made = 0;
  for (const auto& preset : items) {
    if (!preset) continue;
    const std::string path = preset->ThumbPath();
    if (path.empty() || FileTools::TestExists(path)) continue;
    engine::Log::Info("[THUMB] Rebuilding thumbnail " + path + " from preset...");
    // The stage is prepared at the first missing picture, so a run that finds every file in place
    // touches neither figure nor turntable. A turn in progress jumps to its end, so that pictures
    // are not taken halfway round.
    if (made == 0) {
      if (transitionPhase < 1) SetTurntableYaw(angleTo);
      if (showBoth) ShowActive();
    }
    LoadPreset(preset);
    if (!CaptureThumbnail(thumbnailCamera.Get(), path)) engine::Log::Warning("Preset thumbnail not rendered: " + path);
    // Failed pictures count too: the figure has been redressed by then, and the restoring below
    // depends on this number.
    ++made;
  }
  // Undoes the preparation. The yaw is worked out with FrameTick's formula from the unchanged
  // phase, so an interrupted turn goes on from where it was.
  if (made > 0) {
    ReloadSkin(activePlayer);
    if (transitionPhase < 1)
      SetTurntableYaw(std::lerp(angleFrom, angleTo, Ease::easeInOutQuad(0, 1, transitionPhase)));
    if (wasShowingBoth) ShowBoth();
  }
  return made;
}

float CustomizationController::TurntableYaw() const {
  if (!turntable) return 0;
  float yaw = turntable->GetTransform().LocalEulerAngles().y;
  // fmod keeps the sign, so negative angles need one more turn added: 450 becomes 90, while -90
  // stays -90 and is returned as 270.
  yaw = std::fmod(yaw, 360.0f);
  return yaw < 0 ? yaw + 360.0f : yaw;
}

void CustomizationController::SetTurntableYaw(float yaw) {
  if (turntable) turntable->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
}

void CustomizationController::SetActivePlayer(int index) {
  SavePrefs::SetInt(kActivePlayerKey, index);
  SaveSystem::Manager().Save();
  activePlayer = index;
  // Starts from the yaw as it stands, so a choice made in the middle of a turn does not make the
  // turntable jump.
  angleFrom = TurntableYaw();
  angleTo = index <= 0 ? 0.0f : 180.0f;
  // Keeps the turn going upward. Going from 180 to 0, the start becomes -180 and the yaw rises to
  // 0; from 90 to 0 it starts at -270 and takes the long way round.
  if (angleFrom > angleTo) angleFrom -= 360.0f;
  transitionPhase = 0;
  if (!showBoth) ShowActive();
  activeCustomization_ = customization_;
}

void CustomizationController::FrameTick() {
  if (transitionPhase >= 1) return;
  const float dt = engine::Engine::Instance().DeltaTime();
  // With the default duration of 0.5 s, a frame of 0.02 s adds 0.04, so a turn takes about 25
  // frames. A duration of zero or less ends it in one step, without a division by zero.
  transitionPhase = transitionDuration > 0 ? std::min(transitionPhase + dt / transitionDuration, 1.0f) : 1.0f;
  SetTurntableYaw(std::lerp(angleFrom, angleTo, Ease::easeInOutQuad(0, 1, transitionPhase)));
}

void CustomizationController::ShowActive() {
  showBoth = false;
  if (RagdollCustomization* figure = customization_.Get()) figure->GetObject().SetActive(activePlayer == 0);
}

void CustomizationController::ShowBoth() {
  showBoth = true;
  if (RagdollCustomization* figure = customization_.Get()) figure->GetObject().SetActive(true);
}
