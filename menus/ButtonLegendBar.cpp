/*
 * One pass over the visibility rules runs each frame in FrameTick, and RefreshStatus runs that
 * same pass at once for callers that cannot wait for the next frame. The bar registers itself when
 * built and withdraws when destroyed, so the static entry points find nothing while no bar exists.
 */
#include "menus/ButtonLegendBar.h"

#include "core/AppSate.h"
#include "engine/scene/Object.h"
#include "menus/ConfirmMenus.h"
#include "menus/DialogOverlay.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerErrorMenu.h"
#include "menus/MultiplayerMenuOptions.h"
#include "menus/MultiplayerSelectLobbyMenu.h"
#include "menus/SplitScreenNotification.h"

namespace {

engine::Ref<ButtonLegendBar>& Current() {
  static engine::Ref<ButtonLegendBar> current;
  return current;
}

void Show(engine::Object* o, bool on) {
  // Called every frame, so SetActive runs only on a real change; the object's own flag is
  // compared, not whether its parents are active.
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

template <typename T>
bool Is(const MenuTransition* m) {
  return dynamic_cast<const T*>(m) != nullptr;
}

}  // namespace

ButtonLegendBar* ButtonLegendBar::Instance() { return Current().Get(); }

void ButtonLegendBar::RefreshStatus() {
  if (ButtonLegendBar* bar = Instance()) bar->FrameTick();
}

bool ButtonLegendBar::BarWanted(const MenuTransition* active) {
  if (!active || !active->GetObject().ActiveInHierarchy()) return false;
  if (DialogOverlay::IsOnIncludingDelay() || AppStatus::State() == AppSate::LoadLevel) return false;
  return !Is<MultiplayerErrorMenu>(active) && !Is<ConfirmMenu>(active) && !Is<ConfirmExitMenu>(active) &&
         !Is<ConfirmQuitMenu>(active) && !Is<ConfirmResetMenu>(active) && !Is<OptionsMenuConfirmRestart>(active);
}

void ButtonLegendBar::OnBuilt() { Current() = this; }

void ButtonLegendBar::OnDestroyed() {
  // A bar built later has already taken over the entry, and destroying the older one must not
  // clear it.
  if (Current().Get() == this) Current() = engine::Ref<ButtonLegendBar>();
}

void ButtonLegendBar::FrameTick() {
  if (SplitScreenNotification* n = splitScreenNotification.Get())
    Show(&n->GetObject(), PlayerManager::SecondPlayerStatus() != PlayerManager::PlayerStatus::Online);
  if (LobbySelectMenuOptions* l = lobbySelectMenuOptions.Get())
    Show(&l->GetObject(), MultiplayerSelectLobbyMenu::InLobbySelectMenu());
  if (MultiplayerMenuOptions* m = multiplayerMenuOptions.Get()) Show(&m->GetObject(), m->ShouldShow());
  const MenuTransition* active = MenuSystem::instance ? MenuSystem::instance->activeMenu.Get() : nullptr;
  Show(LegendBar.Get(), BarWanted(active));
}
