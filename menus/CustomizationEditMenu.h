#pragma once
// Chooses what to change on the figure: the whole model or one of its parts. A part's button is
// offered only when there is another model to pick and the worn parts allow that part; the paint
// button is never offered.
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class CustomizationEditMenu : public MenuTransition {
 public:
  engine::Ref<engine::Object> buttonGroup;
  engine::Ref<engine::Object> modelButton, headButton, upperBodyButton, lowerBodyButton, paintButton, webcamButton;

  void OnBuilt() override;
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }

  void ModelClick();
  void HeadClick();
  void UpperClick();
  void LowerClick();
  void BackClick();
};
