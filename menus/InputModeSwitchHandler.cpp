/*
 * The first frame subscribes to the menu system's mode event, each event adjusts the object or its
 * button, and destruction unsubscribes. The token is nonzero only while subscribed.
 */
#include "menus/InputModeSwitchHandler.h"

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "menus/MenuSystem.h"

void InputModeSwitchHandler::OnInputModeUpdated(bool useController) {
  if (hideObject) {
    GetObject().SetActive(!useController);
    return;
  }
  engine::Button* button = GetObject().GetComponent<engine::Button>();
  if (!button) return;
  if (disableButton) button->SetEnabled(!useController);
  if (disableInteractableButton) button->SetInteractable(!useController);
}

void InputModeSwitchHandler::OnFirstFrame() {
  MenuSystem* menus = MenuSystem::instance;
  if (!menus) {
    engine::Log::Warning("MenuSystem instance was null", GetObject().Name());
    return;
  }
  token = menus->onInputModeUpdated.Subscribe([this](bool c) { OnInputModeUpdated(c); });
  // The event reports later switches, so the mode already in force has to be applied by hand.
  OnInputModeUpdated(menus->UseControllerInput());
}

void InputModeSwitchHandler::OnDestroyed() {
  if (!token) return;
  // The handler captures this, so it must be removed while the menu system still exists; at
  // teardown that may be gone first.
  if (MenuSystem::instance) MenuSystem::instance->onInputModeUpdated.Unsubscribe(token);
  else engine::Log::Warning("MenuSystem instance was null", GetObject().Name());
  token = 0;
}
