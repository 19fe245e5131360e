/*
 * Builds the figure, scene and screens for each test and offers the steps a player takes through
 * them. SetUp first cleans statics and storage, then registers parts, loads the skins, builds the
 * objects and installs the hooks through which the root menu enters and leaves the scene.
 * Customise only parks a callback in pendingLoad; Loaded passes it to the controller and wakes the
 * scene, after which frames must run for the fades. Worn reads what the figure shows and Stored
 * what the repository keeps, so a preview can be told from a saved choice. TearDown has to undo
 * the statics, since several of them point back into the fixture.
 */
#pragma once
// The customisation screens over a customisation scene without a window: a display figure (a
// ragdoll of sixteen bare body parts) dressed from built-in bodies and heads whose templates are
// made here, the controller with its camera rig, the root, edit, model, preset and delete screens
// with their lists and buttons, and a temporary data root with a fresh save store. The scene
// load is a stub: EnterScene records the callback and Loaded() runs it as the loaded scene would.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "character/MenuCameraEffects.h"
#include "character/Ragdoll.h"
#include "content/WorkshopRepository.h"
#include "core/save/SaveSystem.h"
#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollCustomization.h"
#include "customization/RagdollModel.h"
#include "customization/RagdollModelTemplates.h"
#include "customization/RagdollTemplate.h"
#include "engine/platform/StorageFolders.h"
#include "menus/CustomizationConfirmDeleteMenu.h"
#include "menus/CustomizationEditMenu.h"
#include "menus/CustomizationPresetMenu.h"
#include "menus/CustomizationPresetMenuItem.h"
#include "menus/CustomizationRootMenuMobile.h"
#include "menus/CustomizationSelectModelMenu.h"
#include "menus/CustomizationSelectModelMenuItem.h"
#include "menus/ScreenServices.h"
#include "tests/menus/ListFixture.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {

class CustomizationScreensFixture : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // Statics outlive a test within the process, so calls and flags from an earlier test would
    // otherwise leak into this one.
    ScreenServices::ResetStatics();
    MenuCameraEffects::ResetStatics();
    // Redirected before the save manager is reset and the skins are loaded, so that both work in
    // the temporary folder.
    engine::StorageFolders::SetDataRoot(temp.Path() / "data");
    SaveSystem::ResetManager();
    WorkshopRepository::instance = &repo;
    RagdollTemplate::instance = nullptr;
    CustomizationPresetMenu::deleteSelectedOnLoad = CustomizationPresetMenu::dontReload = false;

    AddPart("FloppetDefaultBody", WorkshopItemType::ModelFull);
    AddPart("SlimBody", WorkshopItemType::ModelFull);
    // A whole body that has its own head: the head button is not offered with it.
    AddPart("KnightBody", WorkshopItemType::ModelFull, false);
    // Registration order is list order, and tests focus heads by it: 0 FloppetHardHat, 1 Cap, 2
    // Crown, 3 FloppetNoHat. The number of parts of each type also decides which edit buttons
    // appear, so adding a part here changes expectations.
    for (const char* head : {"FloppetHardHat", "Cap", "Crown", "FloppetNoHat"}) AddPart(head, WorkshopItemType::ModelHead);
    AddPart("Trousers", WorkshopItemType::ModelLowerBody);
    // With a fresh data root this gives the skin the tests start from: FloppetDefaultBody wearing
    // FloppetHardHat.
    repo.presetRepo.LoadSkins();

    BuildFigure();
    BuildScene();
    BuildScreens();

    // Kept so that TearDown can put it back; the replacement ignores its arguments and hands out
    // the figure built above.
    savedFactory = CustomizationController::figureFactory;
    CustomizationController::figureFactory = [this](engine::Object&, const std::string&) { return customization; };
    // The callback is stored, not run, which lets a test look at the menus while the scene is
    // still loading.
    CustomizationRootMenuMobile::enterScene = [this](std::function<void()> loaded) {
      ++enters;
      pendingLoad = std::move(loaded);
    };
    // Leaving clears the flag, so the root menu keeps waiting until a test sets emptySceneLoaded
    // itself.
    CustomizationRootMenuMobile::leaveScene = [this] {
      ++leaves;
      emptySceneLoaded = false;
    };
    CustomizationRootMenuMobile::sceneLoaded = [this] { return emptySceneLoaded; };
  }
  void TearDown() override {
    CustomizationController::instance = nullptr;
    // A test that ends before the controller has run its callback would leave it here for the next
    // one.
    CustomizationController::onInitialized = nullptr;
    CustomizationController::figureFactory = savedFactory;
    // These hooks capture the fixture and would point at a destroyed object if they stayed
    // installed.
    CustomizationRootMenuMobile::enterScene = nullptr;
    CustomizationRootMenuMobile::leaveScene = nullptr;
    CustomizationRootMenuMobile::sceneLoaded = nullptr;
    ScreenServices::ResetStatics();
    // The template makers capture the fixture as well.
    RagdollModelTemplates::Clear();
    // The repository is a member and dies with the fixture, so the static pointer must not outlast
    // it.
    WorkshopRepository::instance = nullptr;
    SaveSystem::ResetManager();
    engine::StorageFolders::SetDataRoot(std::nullopt);
    MenuFixture::TearDown();
  }

  // Makes a part known in two places: the repository of its type lists the metadata under a folder
  // such as "builtin:Cap", and the templates hold a maker under the bare name "Cap". Dressing the
  // figure needs both.
  void AddPart(const std::string& name, WorkshopItemType type, bool allowHead = true) {
    auto meta = std::make_shared<RagdollModelMetadata>();
    meta->folder = "builtin:" + name;
    meta->modelPrefab = name;
    meta->title = name;
    meta->SetItemType(type);
    repo.GetPartRepository(type)->AddItem(WorkshopItemSource::BuiltIn, meta);
    // The name, type and flag are captured by copy because the maker runs long after this call has
    // returned.
    RagdollModelTemplates::Register(name, [this, name, type, allowHead] {
      // Counts each build, so a test can tell a real change of dress from a mere move of the
      // focus.
      ++made[name];
      engine::Object& root = engine.CreateObject(name);
      RagdollModel& m = root.AddComponent<RagdollModel>();
      m.ragdollPart = type;
      m.allowHead = allowHead;
      m.partHead = &engine.CreateObject("Bone", &root);
      return &root;
    });
  }

  void BuildFigure() {
    figure = &engine.CreateObject("Figure");
    // Inactive until all its parts are bound, so the ragdoll does not wake up half built.
    figure->SetActive(false);
    Ragdoll* ragdoll = &figure->AddComponent<Ragdoll>();
    ragdoll->initialized = true;
    // Holds the addresses of the ragdoll's own fields, so the loop below can fill them in order:
    // Part0 is the head and Part15 the right foot. The loop's 16 must match the number of entries.
    FloppetSegment* segs[] = {&ragdoll->partHead,      &ragdoll->partChest,      &ragdoll->partWaist,
                              &ragdoll->partHips,      &ragdoll->partLeftArm,    &ragdoll->partLeftForearm,
                              &ragdoll->partLeftHand,  &ragdoll->partLeftThigh,  &ragdoll->partLeftLeg,
                              &ragdoll->partLeftFoot,  &ragdoll->partRightArm,   &ragdoll->partRightForearm,
                              &ragdoll->partRightHand, &ragdoll->partRightThigh, &ragdoll->partRightLeg,
                              &ragdoll->partRightFoot};
    for (int i = 0; i < 16; ++i) *segs[i] = ragdoll->BindSegmanet(engine.CreateObject("Part" + std::to_string(i), figure));
    figure->SetActive(true);
    customization = &figure->AddComponent<RagdollCustomization>();
  }

  void BuildScene() {
    sceneRoot = &engine.CreateObject("CustomizationScene");
    sceneRoot->SetActive(false);  // made active when the "scene" loads
    camera = &sceneRoot->AddComponent<CustomizationCameraController>();
    engine::Object& arm = engine.CreateObject("Arm", sceneRoot);
    engine::Object& holder = engine.CreateObject("Holder", &arm);
    holder.GetTransform().SetLocalPosition({0, 0, -2});
    camera->cameraArm = &arm;
    camera->cameraHolder = &holder;
    engine::Ref<engine::Object>* views[] = {&camera->fullCameraFrontal, &camera->fullModelCamera, &camera->headCamera,
                                            &camera->lowerCamera, &camera->characterRightSide, &camera->characterCenter,
                                            &camera->fullCamera};
    for (size_t i = 0; i < std::size(views); ++i) {
      engine::Object& view = engine.CreateObject("View" + std::to_string(i), sceneRoot);
      // Every view gets its own height, 0.2 for the first and 1.0 for characterRightSide, the
      // fifth, so comparing the camera's target with a view identifies that view alone.
      view.GetTransform().SetPosition({0, 0.2f * static_cast<float>(i + 1), 0});
      engine.CreateObject("Offset", &view).GetTransform().SetLocalPosition({0, 0, -1});
      *views[i] = &view;
    }
    // Added under an inactive root, so it starts only when Loaded activates the scene.
    controller = &sceneRoot->AddComponent<CustomizationController>();
  }

  void BuildScreens() {
    root = &Screen<CustomizationRootMenuMobile>("CustomizationRoot");
    edit = &Screen<CustomizationEditMenu>("CustomizationEdit");
    engine::Object& eo = edit->GetObject();
    edit->buttonGroup = &engine.CreateObject("Buttons", &eo);
    edit->modelButton = &ButtonOn("Model", eo).GetObject();
    edit->headButton = &ButtonOn("Head", eo).GetObject();
    edit->upperBodyButton = &ButtonOn("Upper", eo).GetObject();
    edit->lowerBodyButton = &ButtonOn("Lower", eo).GetObject();
    edit->paintButton = &ButtonOn("Paint", eo).GetObject();
    // Called after the buttons are assigned, so the screen finds them in place.
    edit->OnBuilt();

    models = &Screen<CustomizationSelectModelMenu>("CustomizationSelectModel");
    BuiltList ml = BuildList<CustomizationSelectModelMenuItem>(engine, models->GetObject());
    // The cast is sound because BuildList was given this same item type.
    auto* mi = static_cast<CustomizationSelectModelMenuItem*>(ml.templateItem);
    mi->label = mi->GetObject().GetChild(0)->GetComponent<engine::Text>();
    models->list = ml.list;
    models->headTitle = &engine.CreateObject("HeadTitle", &models->GetObject());
    models->characterTitle = &engine.CreateObject("CharacterTitle", &models->GetObject());

    presets = &Screen<CustomizationPresetMenu>("CustomizationPreset");
    BuiltList pl = BuildList<CustomizationPresetMenuItem>(engine, presets->GetObject());
    auto* pi = static_cast<CustomizationPresetMenuItem*>(pl.templateItem);
    pi->label = pi->GetObject().GetChild(0)->GetComponent<engine::Text>();
    // An item has two faces, one for a stored preset and one for the empty slot; tests check which
    // of them is active.
    pi->normalTemplate = &engine.CreateObject("Preset", &pi->GetObject());
    pi->newSlotTemplate = &engine.CreateObject("NewSlot", &pi->GetObject());
    presets->list = pl.list;
    engine::Object& po = presets->GetObject();
    presets->loadButton = &ButtonOn("Load", po);
    presets->loadEmptyButton = &ButtonOn("LoadEmpty", po);
    presets->saveButton = &ButtonOn("Save", po);
    presets->deleteButton = &ButtonOn("Delete", po);
    presets->noPresetsMessage = &engine.CreateObject("NoPresets", &po);
    presets->loadMyTitle = &engine.CreateObject("LoadMyTitle", &po);
    presets->saveTitle = &engine.CreateObject("SaveTitle", &po);
    presets->errorMessage = &Label("Error", po);

    confirmDelete = &Screen<CustomizationConfirmDeleteMenu>("CustomizationConfirmDelete");
    // The casts bring five different screen types to one base for the list. All start hidden, as
    // only the menu system should show them.
    for (MenuTransition* s : {static_cast<MenuTransition*>(root), static_cast<MenuTransition*>(edit),
                              static_cast<MenuTransition*>(models), static_cast<MenuTransition*>(presets),
                              static_cast<MenuTransition*>(confirmDelete)})
      s->GetObject().SetActive(false);
  }

  /// The scene has loaded: its controller becomes active and calls back.
  void Loaded() {
    // Must be set before the scene is activated, because the controller calls it while starting
    // up.
    CustomizationController::onInitialized = std::move(pendingLoad);
    sceneRoot->SetActive(true);
    Frame();
  }
  /// From the main menu into the customisation root, the scene loaded and the root shown.
  void EnterFromMainMenu() {
    MenuSystem::state = MenuSystemState::MainMenu;
    menus->FadeInForward(*mainMenu, 0);
    Frame();
    PassInvokeGap();
    mainMenu->CustomizeClick();
    // The first wait brings the root screen up while the load is pending; the one after Loaded
    // lets the fade from black finish.
    Frames(40);
    Loaded();
    Frames(40);
  }
  /// The active screen after the moves have settled.
  MenuTransition* Active() const { return menus->activeMenu.Get(); }
  void Settle() { Frames(30); }

  // A missing preset and a missing part both read as "(none)", so tests can compare text without
  // null checks.
  std::string Worn(WorkshopItemType part) const {
    auto p = customization->preset ? customization->preset->GetPart(part) : nullptr;
    return p ? p->modelPath : std::string("(none)");
  }
  std::string Stored(WorkshopItemType part) {
    auto skin = repo.presetRepo.GetPlayerSkin(0);
    auto p = skin ? skin->GetPart(part) : nullptr;
    return p ? p->modelPath : std::string("(none)");
  }
  // Matches the whole recorded text, arguments included, so "FadeFromBlack(0.25)" does not count a
  // fade of another length.
  int Calls(const std::string& call) const {
    int n = 0;
    for (const std::string& c : MenuCameraEffects::Calls()) n += c == call;
    return n;
  }

  TempFolder temp;
  WorkshopRepository repo;
  engine::Object* figure = nullptr;
  RagdollCustomization* customization = nullptr;
  engine::Object* sceneRoot = nullptr;
  CustomizationCameraController* camera = nullptr;
  CustomizationController* controller = nullptr;
  CustomizationRootMenuMobile* root = nullptr;
  CustomizationEditMenu* edit = nullptr;
  CustomizationSelectModelMenu* models = nullptr;
  CustomizationPresetMenu* presets = nullptr;
  CustomizationConfirmDeleteMenu* confirmDelete = nullptr;
  // Number of builds for each template name; a name that was never built has no entry.
  std::map<std::string, int> made;
  decltype(CustomizationController::figureFactory) savedFactory;
  std::function<void()> pendingLoad;
  int enters = 0, leaves = 0;
  bool emptySceneLoaded = false;
};

}  // namespace floppet_test
