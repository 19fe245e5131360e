#include "menus/MenuTypes.h"

#include "engine/scene/Reflection.h"
#include "menus/AutoNavigation.h"
#include "menus/ButtonGroup.h"
#include "menus/IgnoreRaycast.h"
#include "menus/LevelInformationBox.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/ListView.h"
#include "menus/ListViewItem.h"
#include "menus/InputModeSwitchHandler.h"
#include "menus/LocalizeOnAwake.h"
#include "menus/MenuSlider.h"
#include "menus/TweenkitGraphic.h"
#include "menus/DialogOverlay.h"
#include "menus/MainMenu.h"
#include "menus/MenuButton.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSystem.h"
#include "menus/MenuToggle.h"
#include "menus/MultiplayerErrorMenu.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/WorkshopMenuItem.h"
#include "menus/PauseMenu.h"

namespace {

// A field declared in a base class, named as a member of the registered type.
template <typename T, typename B, typename M>
M T::*Member(M B::*m) {
  return m;
}

template <typename T>
engine::TypeBuilder<T> RegisterScreen(const char* name) {
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .Field("defaultElement", Member<T>(&T::defaultElement))
      .Field("selectLastFocused", Member<T>(&T::selectLastFocused));
}

// The fields every selectable widget of the menus has.
template <typename T>
engine::TypeBuilder<T> RegisterSelectable(const char* name) {
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .Property("interactable", &engine::Selectable::Interactable, &engine::Selectable::SetInteractable)
      .template Property<engine::Ref<engine::Graphic>>(
          "targetGraphic", [](const T& b) { return engine::Ref<engine::Graphic>(b.TargetGraphic()); },
          [](T& b, const engine::Ref<engine::Graphic>& g) { b.SetTargetGraphic(g.Get()); });
}

template <typename T>
engine::TypeBuilder<T> RegisterPicker(const char* name) {
  return RegisterSelectable<T>(name)
      .Field("options", Member<T>(&T::options))
      .Field("optionLabels", Member<T>(&T::optionLabels))
      .Field("selectedIndex", Member<T>(&T::selectedIndex))
      .Field("valueLabel", Member<T>(&T::valueLabel))
      .Field("leftArrow", Member<T>(&T::leftArrow))
      .Field("rightArrow", Member<T>(&T::rightArrow));
}

template <typename T>
engine::TypeBuilder<T> RegisterListItem(const char* name) {
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .Field("highlightMode", Member<T>(&T::highlightMode), {"None", "Size", "Color"})
      .Field("highlightScale", Member<T>(&T::highlightScale))
      .Field("transitionLength", Member<T>(&T::transitionLength))
      .Field("normalColor", Member<T>(&T::normalColor))
      .Field("highlightColor", Member<T>(&T::highlightColor));
}

void RegisterListTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<ListView>("ListView")
      .Field("itemTemplate", &ListView::itemTemplate)
      .Field("itemContainer", &ListView::itemContainer)
      .Field("inertiaDuration", &ListView::inertiaDuration)
      .Field("scrollToFocused", &ListView::scrollToFocused)
      .Field("centerItemSizeIncrease", &ListView::centerItemSizeIncrease)
      .Field("sizeFallOffPower", &ListView::sizeFallOffPower)
      .Field("centeringSpeed", &ListView::centeringSpeed)
      .Field("minimumVelocity", &ListView::minimumVelocity)
      .Field("tapOrScrollBoundaryDistance", &ListView::tapOrScrollBoundaryDistance);
  RegisterListItem<ListViewItem>("ListViewItem");
  RegisterListItem<WorkshopMenuItem>("WorkshopMenuItem")
      .Field("label", &WorkshopMenuItem::label)
      .Field("image", &WorkshopMenuItem::image)
      .Field("activeMarker", &WorkshopMenuItem::activeMarker);
  RegisterScreen<LevelSelectMenu2>("LevelSelectMenu2")
      .Field("topPanel", &LevelSelectMenu2::topPanel)
      .Field("list", &LevelSelectMenu2::list)
      .Field("subscribedTitle", &LevelSelectMenu2::subscribedTitle)
      .Field("subscribedSubtitle", &LevelSelectMenu2::subscribedSubtitle)
      .Field("customTitle", &LevelSelectMenu2::customTitle)
      .Field("customSubtitle", &LevelSelectMenu2::customSubtitle)
      .Field("campaignTitle", &LevelSelectMenu2::campaignTitle)
      .Field("multiplayerTitle", &LevelSelectMenu2::multiplayerTitle)
      .Field("showCustomButton", &LevelSelectMenu2::showCustomButton)
      .Field("showSubscribedButton", &LevelSelectMenu2::showSubscribedButton)
      .Field("noSubscribedPrompt", &LevelSelectMenu2::noSubscribedPrompt)
      .Field("customFolder", &LevelSelectMenu2::customFolder)
      .Field("customFolderEditor", &LevelSelectMenu2::customFolderEditor);
  reg.Register<LevelInformationBox>("LevelInformationBox")
      .Field("LevelImage", &LevelInformationBox::LevelImage)
      .Field("LevelText", &LevelInformationBox::LevelText)
      .Field("LaunchedText", &LevelInformationBox::LaunchedText)
      .Field("LobbyNameText", &LevelInformationBox::LobbyNameText)
      .Field("MaxPlayersText", &LevelInformationBox::MaxPlayersText)
      .Field("InviteText", &LevelInformationBox::InviteText)
      .Field("JoinGameInProgressText", &LevelInformationBox::JoinGameInProgressText)
      .Field("LockLevelText", &LevelInformationBox::LockLevelText);
}

}  // namespace

void RegisterMenuTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<MenuSystem>("MenuSystem")
      .Field("screenTemplates", &MenuSystem::screenTemplates)
      .Field("buttonHighlightColor", &MenuSystem::buttonHighlightColor);
  reg.Register<DialogOverlay>("DialogOverlay")
      .Field("background", &DialogOverlay::background)
      .Field("progressRing", &DialogOverlay::progressRing)
      .Field("titleText", &DialogOverlay::titleText)
      .Field("descriptionText", &DialogOverlay::descriptionText)
      .Field("backText", &DialogOverlay::backText)
      .Field("backButton", &DialogOverlay::backButton);
  RegisterScreen<MenuTransition>("MenuTransition");
  RegisterScreen<MainMenu>("MainMenu");
  RegisterScreen<PauseMenu>("PauseMenu");
  RegisterScreen<MultiplayerPauseMenu>("MultiplayerPauseMenu");
  RegisterScreen<MultiplayerErrorMenu>("MultiplayerErrorMenu")
      .Field("titleText", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::titleText))
      .Field("descriptionText", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::descriptionText))
      .Field("backText", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::backText))
      .Field("backButton", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::backButton));
  RegisterSelectable<MenuButton>("MenuButton")
      .Field("listViewMode", Member<MenuButton>(&MenuButton::listViewMode))
      .Field("label", Member<MenuButton>(&MenuButton::label));
  RegisterPicker<MenuSelector>("MenuSelector");
  RegisterPicker<MenuToggle>("MenuToggle").Field("onToggle", Member<MenuToggle>(&MenuToggle::onToggle)).Field("offToggle", Member<MenuToggle>(&MenuToggle::offToggle));
  reg.Register<ButtonGroup>("ButtonGroup");
  reg.Register<IgnoreRaycast>("IgnoreRaycast");
  reg.Register<InputModeSwitchHandler>("InputModeSwitchHandler")
      .Field("hideObject", &InputModeSwitchHandler::hideObject)
      .Field("disableButton", &InputModeSwitchHandler::disableButton)
      .Field("disableInteractableButton", &InputModeSwitchHandler::disableInteractableButton);
  reg.Register<LocalizeOnAwake>("LocalizeOnAwake")
      .Field("term", &LocalizeOnAwake::term)
      .Field("target", &LocalizeOnAwake::target);
  RegisterSelectable<MenuSlider>("MenuSlider")
      .Property<engine::Ref<engine::RectTransform>>(
          "fillRect", [](const MenuSlider& s) { return engine::Ref<engine::RectTransform>(s.FillRect()); },
          [](MenuSlider& s, const engine::Ref<engine::RectTransform>& r) { s.SetFillRect(r.Get()); });
  reg.Register<TweenkitGraphic>("TweenkitGraphic");
  RegisterListTypes();
  reg.Register<AutoNavigation>("AutoNavigation")
      .Field("direction", &AutoNavigation::direction, {"Horizontal", "Vertical"})
      .Field("defaultItem", &AutoNavigation::defaultItem)
      .Field("selectLastFocused", &AutoNavigation::selectLastFocused)
      .Property("groupCount", &AutoNavigation::GroupCount, &AutoNavigation::SetGroupCount)
      .Property("itemsPerGroup", &AutoNavigation::ItemsPerGroup, &AutoNavigation::SetItemsPerGroup)
      .Field("fixedItemsPerGroup", &AutoNavigation::fixedItemsPerGroup)
      .Field("ignoreObjects", &AutoNavigation::ignoreObjects);
}
