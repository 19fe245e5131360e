/*
 * Keeps a local player record and plays the sign-in whose outcome and delay come from the script.
 * Authenticate gathers callbacks, and a single delayed answer settles them together, creating and
 * saving the player when it succeeds. Answers go through MainThreadQueue and are tied to `alive_`,
 * so none runs once the object is gone. The record is loaded at construction, which lets a later
 * run sign in with the same id.
 */
#include "engine/platform/GameServices.h"

#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AchievementService.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SavedGameService.h"
#include "engine/platform/ServiceFiles.h"
#include "engine/platform/StorageFolders.h"

namespace engine {
namespace {

std::mutex gInstanceMutex;
std::unique_ptr<GameServices> gInstance;

std::string NewPlayerId() {
  std::random_device rd;
  std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  std::string id;
  uint64_t v = rng();
  // Sixteen steps of four bits use up the 64-bit value, lowest digit first.
  for (int i = 0; i < 16; ++i, v >>= 4) id.push_back(hex[v & 15]);
  return id;
}

}  // namespace

const char* ToString(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success: return "Success";
    case SavedGameStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameStatus::InternalError: return "InternalError";
    case SavedGameStatus::TimeoutError: return "TimeoutError";
    case SavedGameStatus::BadInputError: return "BadInputError";
  }
  return "InternalError";
}

GameServices::GameServices(std::filesystem::path folder)
    : folder_(std::move(folder)), alive_(std::make_shared<GameServices*>(this)) {
  MainThreadQueue::Instance();  // answers are posted there; it must outlive us
  achievements_ = std::make_unique<AchievementService>(*this);
  savedGames_ = std::make_unique<SavedGameService>(*this);
  LoadPlayer();
}

GameServices::~GameServices() = default;

GameServices& GameServices::Instance() {
  std::lock_guard lock(gInstanceMutex);
  // Made at the first call, and again at the first call after ResetInstance, which then takes up
  // the current data path.
  if (!gInstance) gInstance = std::make_unique<GameServices>(StorageFolders::PersistentDataPath() / "GameServices");
  return *gInstance;
}

void GameServices::ResetInstance() {
  std::lock_guard lock(gInstanceMutex);
  gInstance.reset();
}

void GameServices::Answer(double delaySeconds, std::function<void()> fn) {
  // `fn` usually captures the services' raw pointer. The queue may hold it longer than they live,
  // so only a weak reference travels along, and a dead one drops the call.
  std::weak_ptr<GameServices*> alive = alive_;
  MainThreadQueue::Instance().PostDelayed(delaySeconds, [alive, fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

void GameServices::Authenticate(std::function<void(bool, const std::string&)> done) {
  if (authenticated_) {
    // Even a known answer goes through the queue, so `done` is not called from inside
    // Authenticate.
    Answer(0.0, [done] {
      if (done) done(true, {});
    });
    return;
  }
  if (done) waiting_.push_back(std::move(done));
  // The callback is already in the list, so a call during a running sign-in shares its result and
  // uses up no further script answer.
  if (authenticating_) return;
  authenticating_ = true;
  ScriptedAnswer answer = script_.Next(ServiceCall::Authenticate);
  Answer(answer.delaySeconds, [this, answer] {
    authenticating_ = false;
    bool ok = answer.succeed;
    if (ok) {
      // A loaded record keeps its id; only an empty one gets a new id. A failed save below is
      // logged but does not fail the sign-in.
      if (player_.id.empty()) player_.id = NewPlayerId();
      if (player_.displayName.empty()) player_.displayName = "Player";
      if (!SavePlayer()) Log::Warning("[GameServices] could not store the player record");
      authenticated_ = true;
      Log::Info("[GameServices] signed in as " + player_.displayName);
    } else {
      Log::Info("[GameServices] sign-in failed: " + answer.error);
    }
    // The list is moved out before the calls because a callback may call Authenticate again and
    // add to `waiting_`. `authenticating_` is already false, so such a call after a failure starts
    // a new attempt.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& fn : waiting) fn(ok, ok ? std::string() : answer.error);
  });
}

// SignOut leaves `player_` filled, so this test is what hides the record while signed out.
LocalPlayer GameServices::Player() const { return authenticated_ ? player_ : LocalPlayer{}; }

void GameServices::SetDisplayName(std::string name) {
  player_.displayName = std::move(name);
  // Before the first sign-in there is no id to store the name with; it stays in memory, and the
  // sign-in saves both.
  if (!player_.id.empty()) SavePlayer();
}

void GameServices::LoadPlayer() {
  auto text = FileStorage::ReadAllText(folder_ / "player.json", 64 * 1024);
  if (!text) return;
  std::string why;
  auto player = ServiceFiles::ReadPlayer(*text, &why);
  // A record that cannot be parsed leaves the player empty, so the next sign-in makes a new id and
  // writes over the file.
  if (!player) {
    Log::Warning("[GameServices] ignoring unreadable player record: " + why);
    player_ = {};
    return;
  }
  player_ = *player;
}

bool GameServices::SavePlayer() const {
  return FileStorage::WriteAllText(folder_ / "player.json", ServiceFiles::WritePlayer(player_));
}

}  // namespace engine
