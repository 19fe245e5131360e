/*
 * Extends the dressing fixture, whose engine, repository and figure the camera rig and controller
 * here are built around. SetUp does not initialize the controller: tests that need it running call
 * Enter first, while the camera can be driven directly through Step. A replaced static factory
 * hands the controller the existing figure, so previews land on the same customization that Worn
 * reads. Stored reads the repository's skin instead, and comparing the two tells a preview from a
 * commit.
 */
#pragma once
// The customisation scene without a window: the dressing fixture's figure as the display figure,
// a controller with its turntable and camera rig (arm, holder and camera, and a viewpoint per
// focus target, each a pivot with an offset child), built-in bodies and heads in the part
// repositories, and a temporary data root with a fresh save store for skins and presets.
#include <filesystem>
#include <string>

#include "content/WorkshopRepository.h"
#include "core/save/SaveSystem.h"
#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "engine/core/Log.h"
#include "engine/platform/StorageFolders.h"
#include "engine/render/Camera.h"
#include "tests/customization/DressingFixture.h"
#include "tests/support/TempFolder.h"

namespace customization_test {

class CustomizationFixture : public dressing_test::DressingTest {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The data root moves before the save manager is reset and the skins are loaded, so both steps
    // run against the temporary folder.
    engine::StorageFolders::SetDataRoot(temp.Path() / "data");
    SaveSystem::ResetManager();
    dressing_test::DressingTest::SetUp();
    for (const char* body : {"FloppetDefaultBody", "SlimBody"}) AddPart(body, {.type = WorkshopItemType::ModelFull});
    for (const char* head : {"FloppetHardHat", "Cap", "Crown", "FloppetNoHat"}) AddPart(head, {.type = WorkshopItemType::ModelHead});
    repo.presetRepo.LoadSkins();

    scene = &engine.CreateObject("CustomizationScene");
    turntable = &engine.CreateObject("Turntable", scene);
    anchor = &engine.CreateObject("MainCharacter", turntable);
    camera = &scene->AddComponent<CustomizationCameraController>();
    arm = &engine.CreateObject("Arm", scene);
    holder = &engine.CreateObject("Holder", arm);
    // The camera tests read distance as minus this z, so their expected zoom and pan values start
    // from 2.
    holder->GetTransform().SetLocalPosition({0, 0, -2});
    engine.CreateObject("Camera", holder).AddComponent<engine::Camera>();
    camera->cameraArm = arm;
    camera->cameraHolder = holder;
    engine::Ref<engine::Object>* views[] = {&camera->bothCharactersCamera, &camera->fullCamera,   &camera->fullCameraFrontal,
                                            &camera->fullModelCamera,      &camera->headCamera,   &camera->upperCamera,
                                            &camera->lowerCamera,          &camera->characterRightSide, &camera->characterCenter};
    // Each index gives a different pose, so a test can tell which viewpoint was picked. headCamera
    // is index 4: height 0.4, yaw 80 degrees, offset child at z = -1.4.
    for (size_t i = 0; i < std::size(views); ++i) {
      engine::Object& view = engine.CreateObject("View" + std::to_string(i), scene);
      view.GetTransform().SetPosition({0, 0.1f * static_cast<float>(i), 0});
      view.GetTransform().SetRotation(engine::Quaternion::Euler(10, 20.0f * static_cast<float>(i), 0));
      engine.CreateObject("Offset", &view).GetTransform().SetLocalPosition({0.1f, 0, -1.0f - 0.1f * static_cast<float>(i)});
      *views[i] = &view;
    }
    engine::Object& thumb = engine.CreateObject("ThumbnailCamera", scene);
    controller = &scene->AddComponent<CustomizationController>();
    controller->thumbnailCamera = &thumb.AddComponent<engine::Camera>();
    controller->turntable = turntable;
    controller->mainCharacter = anchor;
    savedFactory = CustomizationController::figureFactory;
    // The arguments are ignored and no second figure is made. The lambda holds this, so it must
    // not outlive the fixture.
    CustomizationController::figureFactory = [this](engine::Object&, const std::string&) { return customization; };
  }
  void TearDown() override {
    // These statics persist between tests, and the callbacks capture this fixture, so they are
    // cleared or restored here.
    CustomizationController::instance = nullptr;
    CustomizationController::onInitialized = nullptr;
    CustomizationController::figureFactory = savedFactory;
    dressing_test::DressingTest::TearDown();
    SaveSystem::ResetManager();
    engine::StorageFolders::SetDataRoot(std::nullopt);
  }

  /// The controller active and set up, as the root screen's callback does it.
  void Enter() {
    // The callback has to be in place before the frame that brings the new controller up.
    CustomizationController::onInitialized = [this] { controller->Initialize(); };
    engine.Frame(0.02f);
  }
  // A missing preset and an empty slot both give "(none)".
  std::string Worn(WorkshopItemType part) const {
    auto p = customization->preset ? customization->preset->GetPart(part) : nullptr;
    return p ? p->modelPath : std::string("(none)");
  }
  // Looks at player 0's skin only, whichever player is active.
  std::string Stored(WorkshopItemType part) {
    auto skin = repo.presetRepo.GetPlayerSkin(0);
    auto p = skin ? skin->GetPart(part) : nullptr;
    return p ? p->modelPath : std::string("(none)");
  }
  static std::shared_ptr<RagdollPresetPartMetadata> PartOf(const std::string& modelPath) {
    auto p = std::make_shared<RagdollPresetPartMetadata>();
    p->modelPath = modelPath;
    return p;
  }

  floppet_test::TempFolder temp;
  decltype(CustomizationController::figureFactory) savedFactory;
  // Plain pointers to scene objects: once a test destroys scene, the ones beneath it must not be
  // used.
  engine::Object *scene = nullptr, *turntable = nullptr, *anchor = nullptr, *arm = nullptr, *holder = nullptr;
  CustomizationCameraController* camera = nullptr;
  CustomizationController* controller = nullptr;
};

}  // namespace customization_test
