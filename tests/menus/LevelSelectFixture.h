#pragma once
// The level browser as the menu canvas holds it (headings, switch buttons, prompt, folder text
// and field, the list with level entries), over a temporary data root whose "lvl:" folder tests
// fill, the repository service, the packaged level pictures and the game's translation table.
#include <filesystem>
#include <string>

#include "content/FileTools.h"
#include "content/WorkshopRepository.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "core/save/SaveSystem.h"
#include "engine/platform/StorageFolders.h"
#include "engine/scene/Resources.h"
#include "engine/ui/InputField.h"
#include "menus/LevelSelectMenu2.h"
#include "tests/menus/ListFixture.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {

template <typename Base>
class LevelSelectFixtureOn : public Base {
 protected:
  void SetUp() override {
    engine::StorageFolders::SetDataRoot(data.Path());
    SaveSystem::ResetManager();
    Base::SetUp();
    LevelSelectMenu2::ResetStatics();
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    QovResources::EnsureInstance();
    repo = &this->engine.CreateObject("Repositories").template AddComponent<WorkshopRepository>();
    repo->Initialize();

    select = &this->template Screen<LevelSelectMenu2>("LevelSelect");
    engine::Object& so = select->GetObject();
    auto heading = [&](const char* name) { return &this->engine.CreateObject(name, &so); };
    select->subscribedTitle = heading("SubscribedTitle");
    select->subscribedSubtitle = heading("SubscribedSubtitle");
    select->customTitle = heading("CustomTitle");
    select->customSubtitle = heading("CustomSubtitle");
    select->campaignTitle = heading("CampaignTitle");
    select->multiplayerTitle = heading("MultiplayerTitle");
    select->noSubscribedPrompt = heading("NoLevels");
    engine::Object& top = this->engine.CreateObject("TopPanel", &so);
    select->topPanel = &top.AddComponent<AutoNavigation>();
    select->showCustomButton = &this->ButtonOn("ShowCustom", top).GetObject();
    select->showSubscribedButton = &this->ButtonOn("ShowSubscribed", top).GetObject();
    select->customFolder = &this->Label("Folder", so);
    engine::Object& field = this->engine.CreateObject("FolderField", &so);
    field.AddComponent<engine::RectTransform>();
    field.AddComponent<engine::Image>();
    editor = &field.AddComponent<engine::InputField>();
    editor->SetTextComponent(&this->Label("Text", field));
    field.SetActive(false);
    select->customFolderEditor = editor;
    BuiltList built = BuildList<WorkshopMenuItem>(this->engine, so);
    list = built.list;
    select->list = list;
    so.SetActive(false);
  }
  void TearDown() override {
    Base::TearDown();
    LocalizationManager::StartupLanguage("");  // the other tests run without a table
    LevelSelectMenu2::ResetStatics();
    FileTools::SetWorkshopRootReader(nullptr);
    SaveSystem::ResetManager();
    engine::StorageFolders::SetDataRoot(std::nullopt);
  }

  /// A user level folder "lvl:<name>" of type LevelV1, with a 4 x 2 thumbnail when asked.
  void UserLevel(const std::string& name, bool thumbnail = true) {
    FileTools::WriteAllText("lvl:" + name + "/metadata.json", R"({"type":"LevelV1","title":")" + name + R"("})");
    if (!thumbnail) return;
    auto t = ContentTexture::Create(4, 2, static_cast<int32_t>(TextureFormatNumber::RGBA32));
    FileTools::WriteTexture("lvl:" + name + "/thumbnail.png", t.get());
  }
  /// The browser opened at once in `m`, with the focus.
  void OpenIn(LevelSelectMenuMode m) {
    LevelSelectMenu2::mode = m;
    MenuSystem::state = MenuSystemState::MainMenu;
    this->menus->FadeInForward(*select, 0);
    this->Frame();
  }
  WorkshopMenuItem* Entry(int i) const { return dynamic_cast<WorkshopMenuItem*>(list->Items().at(static_cast<size_t>(i))); }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveSelf(); }

  TempFolder data;
  WorkshopRepository* repo = nullptr;
  LevelSelectMenu2* select = nullptr;
  ListView* list = nullptr;
  engine::InputField* editor = nullptr;
};

}  // namespace floppet_test
