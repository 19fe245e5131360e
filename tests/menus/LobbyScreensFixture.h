#pragma once
// The menu canvas as the game loads it (templates/MenuSystem.json, so every screen here is also
// a test of its registration and content), a network game whose transport lists what a test
// hands it, the built-in levels in the repository service, and the App calls of the screens
// recorded instead of hosting or joining.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/WorkshopRepository.h"
#include "core/QovResources.h"
#include "core/save/SaveSystem.h"
#include "engine/platform/StorageFolders.h"
#include "engine/scene/SceneFile.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/MultiplayerGameSettingsMenu.h"
#include "menus/MultiplayerJoinPrivateLobby.h"
#include "menus/MultiplayerLobbyController.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/MultiplayerLobbySettingsMenu.h"
#include "menus/MultiplayerMenu.h"
#include "menus/MultiplayerSelectLobbyMenu.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetSessionHooks.h"
#include "tests/menus/MenuFixture.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {

/// A listed lobby as a transport reports it; its handle is its id text.
class FakeLobby : public Multiplayer::NetTransport::ILobbyEntry {
 public:
  FakeLobby(std::string name, int current, int max, std::string id = {})
      : name_(std::move(name)), id_(id.empty() ? name_ : std::move(id)), current_(current), max_(max) {}
  std::string name() const override { return name_; }
  std::any lobbyId() const override { return id_; }
  int GetCurrentPlayerCount() const override { return current_; }
  int GetMaxPlayerCount() const override { return max_; }

 private:
  std::string name_, id_;
  int current_, max_;
};

/// Keeps the listing callback; Deliver hands it a listing, as the transport does on every change.
class ListingTransport : public Multiplayer::TestUtil::RecordingTransport {
 public:
  OnListLobbies onList;
  int listings = 0, lobbyUpdates = 0;
  bool invites = true, listingsSupported = true;

  void ListLobbies(OnListLobbies callback) override {
    ++listings;
    onList = std::move(callback);
  }
  bool SupportsLobbyListings() override { return listingsSupported; }
  void LobbyUpdate() override { ++lobbyUpdates; }
  bool CanSendInvite() override { return invites; }
  void SendInvite() override { calls.push_back("SendInvite"); }
  void Deliver(const std::vector<FakeLobby>& lobbies) {
    std::vector<const ILobbyEntry*> view;
    for (const FakeLobby& l : lobbies) view.push_back(&l);
    if (onList) onList(view);
  }
};

class LobbyScreensFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::StorageFolders::SetDataRoot(data.Path());
    SaveSystem::ResetManager();
    App::ResetStatics();
    Multiplayer::NetGame::ResetStatics();
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    ScreenServices::ResetStatics();
    LevelSelectMenu2::ResetStatics();
    // An engine that ends runs no hooks: a lobby controller of an earlier test's engine is gone
    // without having let go of the instance, and must not be torn down here.
    MultiplayerLobbyController::instance = nullptr;
    engine::RegisterUiTypes();
    RegisterAppTypes();
    logToken = engine::Log::Subscribe([this](const engine::LogEntry& e) { log.push_back(e.text); });
    QovResources::EnsureInstance();
    engine::Object& root = engine.CreateObject("GameRoot");
    engine.DontDestroyOnLoad(root);  // the game root outlives scene loads, as in the game
    repo = &root.AddComponent<WorkshopRepository>();
    repo->Initialize();
    net = &root.AddComponent<Multiplayer::NetGame>();
    Multiplayer::NetGame::instance = net;
    net->transport = &transport;
    localHost = std::make_unique<Multiplayer::NetHost>(Multiplayer::ConnectionId{}, "local");
    net->local = localHost.get();
    ScreenServices::hostGame = [this](std::any data) { hosted.push_back(std::move(data)); };
    ScreenServices::joinGame = [this](std::any id) { joined.push_back(std::any_cast<std::string>(id)); };
    ScreenServices::changeLobbyLevel = [this](uint64_t level) { levelChanges.push_back(level); };
    ScreenServices::startGameServer = [this](uint64_t level) { starts.push_back(level); };
    ScreenServices::stopServer = [this] { ++stops; };
    ScreenServices::leaveLobby = [this] { ++leaves; };
    menuRoot = engine::SceneFile::Instantiate("MenuSystem");
    ASSERT_NE(menuRoot, nullptr);
    engine.DontDestroyOnLoad(*menuRoot);  // the menus ride on the game root in the game
    menus = MenuSystem::instance;
    ASSERT_NE(menus, nullptr);
    Frame();
  }
  void TearDown() override {
    if (net) net->local = nullptr;
    ScreenServices::ResetStatics();
    LevelSelectMenu2::ResetStatics();
    Multiplayer::NetGame::ResetStatics();
    engine::Log::Unsubscribe(logToken);
    SaveSystem::ResetManager();
    engine::StorageFolders::SetDataRoot(std::nullopt);
  }

  template <typename T>
  T& Menu() {
    T* m = menus->GetMenu<T>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  /// Screen T faded in at once with the focus, menus up.
  template <typename T>
  T& Open() {
    T& m = Menu<T>();
    MenuSystem::state = MenuSystemState::MainMenu;
    menus->FadeInForward(m, 0);
    Frame();
    return m;
  }
  void Frame(float dt = 0.02f) {
    input.Update();
    engine.Frame(dt);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void PassInvokeGap() { Frames(20); }
  bool Logged(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }
  template <typename T>
  static bool Shown(const engine::Ref<T>& r) {
    return r && r->GetObject().ActiveInHierarchy();
  }
  engine::Object* Selected() const { return engine::EventSystem::Current()->CurrentSelectedGameObject(); }
  void AddLocalPlayer() {
    engine::Object& o = engine.CreateObject("Player");
    localHost->players.push_back(&o.AddComponent<Multiplayer::NetPlayer>());
  }

  TempFolder data;
  engine::Engine engine;
  engine::Input input{false};
  WorkshopRepository* repo = nullptr;
  Multiplayer::NetGame* net = nullptr;
  ListingTransport transport;
  std::unique_ptr<Multiplayer::NetHost> localHost;
  engine::Object* menuRoot = nullptr;
  MenuSystem* menus = nullptr;
  std::vector<std::any> hosted;
  std::vector<std::string> joined;
  std::vector<uint64_t> levelChanges, starts;
  int stops = 0, leaves = 0;
  std::vector<std::string> log;
  engine::Log::Token logToken = 0;
};

}  // namespace floppet_test
