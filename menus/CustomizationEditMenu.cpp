/*
 * Offers the model choices that make sense for the current figure. Each focus points the camera at
 * the figure and works out again which buttons to show; a click stores the chosen part type and
 * moves on to the one model screen that serves all types.
 */
#include "menus/CustomizationEditMenu.h"

#include "content/WorkshopRepository.h"
#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollCustomization.h"
#include "menus/CustomizationRootMenuMobile.h"
#include "menus/CustomizationSelectModelMenu.h"
#include "menus/MenuSystem.h"

namespace {

// A single model leaves nothing to choose, so it counts as no choice. A missing repository gives
// false as well.
bool MoreThanOne(WorkshopItemType type) {
  if (!WorkshopRepository::instance) return false;
  ModelPartRepository* repo = WorkshopRepository::instance->GetPartRepository(type);
  return repo && repo->Items().size() > 1;
}

void Show(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

void OpenModels(MenuTransition& from, WorkshopItemType part) {
  if (!MenuSystem::CanInvoke()) return;
  // The part is static and tells the model screen what to list, so it is written before the
  // transition. The check above comes first, so a refused click leaves it unchanged.
  CustomizationSelectModelMenu::part = part;
  from.TransitionForward<CustomizationSelectModelMenu>(0.3f, 0.3f);
}

}  // namespace

void CustomizationEditMenu::OnBuilt() { Show(paintButton.Get(), false); }

void CustomizationEditMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  CustomizationController* c = CustomizationController::instance;
  // Without a controller the camera and the buttons stay as they were.
  if (!c) return;
  if (CustomizationCameraController* cam = c->cameraController.Get()) {
    cam->FocusCharacterFrontal();
    // Areas registered by an earlier screen are dropped first; otherwise they would pile up with
    // this one's.
    cam->ClearIgnoreRects();
    if (buttonGroup)
      if (auto* r = buttonGroup->GetComponent<engine::RectTransform>()) cam->AddIgnoreRectTransform(*r);
  }
  // May be null. The part buttons are then hidden, while the whole-model button depends only on
  // the number of models. With two heads on offer but allowHead() false, the head button stays
  // hidden.
  const RagdollCustomization* figure = c->activeCustomization();
  Show(modelButton.Get(), MoreThanOne(WorkshopItemType::ModelFull));
  Show(headButton.Get(), figure && figure->allowHead() && MoreThanOne(WorkshopItemType::ModelHead));
  Show(upperBodyButton.Get(), figure && figure->allowUpper() && MoreThanOne(WorkshopItemType::ModelUpperBody));
  Show(lowerBodyButton.Get(), figure && figure->allowLower() && MoreThanOne(WorkshopItemType::ModelLowerBody));
  Show(paintButton.Get(), false);
}

void CustomizationEditMenu::ModelClick() { OpenModels(*this, WorkshopItemType::ModelFull); }
void CustomizationEditMenu::HeadClick() { OpenModels(*this, WorkshopItemType::ModelHead); }
void CustomizationEditMenu::UpperClick() { OpenModels(*this, WorkshopItemType::ModelUpperBody); }
void CustomizationEditMenu::LowerClick() { OpenModels(*this, WorkshopItemType::ModelLowerBody); }

void CustomizationEditMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<CustomizationRootMenuMobile>(0.3f, 0.3f);
}
