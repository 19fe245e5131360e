#include "customization/CustomizationController.h"

#include "multiplayer/NetGame.h"

CustomizationController* CustomizationController::instance = nullptr;
std::function<void()> CustomizationController::onInitialized;

void CustomizationController::OnFirstFrame() {
  instance = this;
  if (auto run = std::exchange(onInitialized, nullptr)) run();
}

void CustomizationController::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void CustomizationController::Teardown() {
  instance = nullptr;
  if (Multiplayer::NetGame::instance) Multiplayer::NetGame::instance->StartLocalGame();
}
