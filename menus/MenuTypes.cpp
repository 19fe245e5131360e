/*
 * Gives the engine's type registry the names by which menu components, their data fields and their
 * callable methods are known, so that a saved scene can be turned back into these objects.
 * RegisterMenuTypes is the entry point and calls a helper per group of types; small templates add
 * the fields that screens, selectable widgets, pickers and list items share. Nothing here creates
 * a component: what remains after the call is the content of the registry. The strings are a
 * contract with saved data, while the member pointers beside them are checked by the compiler.
 */
#include "menus/MenuTypes.h"
#include "menus/AccessibilityMenu.h"
#include "menus/AdvancedVideoMenu.h"
#include "menus/AudioMenu.h"
#include "menus/ConfigureKeysMenu.h"
#include "menus/ConfirmDiscardVideoMenu.h"
#include "menus/ControllerMenu.h"
#include "menus/ControlsMenu.h"
#include "menus/KeyBindingButton.h"
#include "menus/KeyboardMouseMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/RetrieveCloudSaveMenu.h"
#include "menus/VideoMenu.h"
#include "menus/OptionsMenu.h"
#include "character/GameCamera.h"
#include "engine/ui/Text.h"
#include "menus/LobbyLevelBoard.h"
#include "menus/MultiplayerLobbyController.h"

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
#include "menus/FocusFrame.h"
#include "menus/TweenkitGraphic.h"
#include "menus/DialogOverlay.h"
#include "menus/MainMenu.h"
#include "menus/MenuButton.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSystem.h"
#include "menus/MenuToggle.h"
#include "menus/MultiplayerErrorMenu.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/ChatManager.h"
#include "menus/MultiplayerMenuOptions.h"
#include "menus/OverheadNameTag.h"
#include "menus/PopulatePlayer.h"
#include "menus/UpdatePlayerStatus.h"
#include "menus/MultiplayerGameSettingsMenu.h"
#include "menus/MultiplayerJoinPrivateLobby.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/MultiplayerLobbySettingsMenu.h"
#include "menus/MultiplayerMenu.h"
#include "menus/MultiplayerSelectLobbyMenu.h"
#include "menus/AuthenticationMenu.h"
#include "menus/ConfirmMenus.h"
#include "menus/CustomizationConfirmDeleteMenu.h"
#include "menus/CustomizationEditMenu.h"
#include "menus/CustomizationPresetMenu.h"
#include "menus/CustomizationPresetMenuItem.h"
#include "menus/CustomizationRootMenuMobile.h"
#include "menus/CustomizationSelectModelMenu.h"
#include "menus/CustomizationSelectModelMenuItem.h"
#include "menus/ExtrasMenu.h"
#include "menus/WorkshopMenuItem.h"
#include "menus/PauseMenu.h"
#include "menus/PlayMenu.h"
#include "menus/AutoFontResizer.h"
#include "menus/AutoSize.h"
#include "menus/ButtonLegendBar.h"
#include "menus/CarouselTextScale.h"
#include "menus/GridLayoutAutoSize.h"
#include "menus/MobileButtonScale.h"
#include "menus/MobileHUD.h"
#include "menus/PopUpBox.h"
#include "menus/SplitScreenNotification.h"
#include "menus/UICanvas.h"
#include "menus/GridCellScaler.h"
#include "menus/HorizontalLayoutSpaceScale.h"
#include "menus/LayoutSpacingScale.h"
#include "menus/ScrollableTextArea.h"
#include "menus/TouchHudView.h"
#include "menus/SelectPlayersCoopMenu.h"
#include "menus/SelectPlayersMenu.h"
#include "menus/SubtitleManager.h"
#include "engine/audio/AudioSource.h"
#include "menus/TutorialLogMenu.h"
#include "menus/VideoLogButton.h"
#include "menus/VideoLogMenu.h"
#include "menus/VideoRepository.h"

namespace {

// The player roster, the player lists, their legend and the name tags.
void RegisterRosterTypes() {
  // The reference matters: the tables below have to land in the one shared registry, and plain
  // auto would ask for a copy of it.
  auto& reg = engine::TypeRegistry::Instance();
  // Voice chat goes in as a Property with a getter and a setter, so writing the value runs
  // SetVoiceChatDisabled. The two Fields before it are bare member pointers, through which a value
  // is read or written without code of ChatManager running.
  reg.Register<ChatManager>("ChatManager")
      .Field("m_maximumWaitTime", &ChatManager::m_maximumWaitTime)
      .Field("m_timeBetweenRefreshCalls", &ChatManager::m_timeBetweenRefreshCalls)
      .Property("VoiceChatDisabled", &ChatManager::VoiceChatDisabled, &ChatManager::SetVoiceChatDisabled);
  // The m_ prefix is part of the registered names m_PlayerSlotButton and m_DarkBackground.
  // Renaming the members in C++ is possible as long as these strings keep it.
  reg.Register<PopulatePlayer>("PopulatePlayer")
      .Field("MaxPlayerCount", &PopulatePlayer::MaxPlayerCount)
      .Field("m_PlayerSlotButton", &PopulatePlayer::m_PlayerSlotButton)
      .Field("m_DarkBackground", &PopulatePlayer::m_DarkBackground);
  // A Method entry ties a string to a member function, here three actions on a player. A member
  // function without such an entry can still be called from C++, but not by name through the
  // registry.
  reg.Register<UpdatePlayerStatus>("UpdatePlayerStatus")
      .Field("PlayerSlotText", &UpdatePlayerStatus::PlayerSlotText)
      .Field("KickButton", &UpdatePlayerStatus::KickButton)
      .Method("KickUser", &UpdatePlayerStatus::KickUser)
      .Method("ViewPlayerProfile", &UpdatePlayerStatus::ViewPlayerProfile)
      .Method("TogglePlayerMute", &UpdatePlayerStatus::TogglePlayerMute);
  // The entries form three groups, with a bare name, a Text and a Glyph for each of mute, view
  // profile and kick. Kick has a second text, KickPlayerText2, which makes ten entries instead of
  // nine.
  reg.Register<MultiplayerMenuOptions>("MultiplayerMenuOptions")
      .Field("MutePlayer", &MultiplayerMenuOptions::MutePlayer)
      .Field("ViewProfile", &MultiplayerMenuOptions::ViewProfile)
      .Field("KickPlayer", &MultiplayerMenuOptions::KickPlayer)
      .Field("MutePlayerText", &MultiplayerMenuOptions::MutePlayerText)
      .Field("ViewProfileText", &MultiplayerMenuOptions::ViewProfileText)
      .Field("KickPlayerText", &MultiplayerMenuOptions::KickPlayerText)
      .Field("KickPlayerText2", &MultiplayerMenuOptions::KickPlayerText2)
      .Field("MutePlayerGlyph", &MultiplayerMenuOptions::MutePlayerGlyph)
      .Field("ViewProfileGlyph", &MultiplayerMenuOptions::ViewProfileGlyph)
      .Field("KickPlayerGlyph", &MultiplayerMenuOptions::KickPlayerGlyph);
  // A pair such as minScale and maxScale, or minOffsetFromHead and maxOffsetFromHead, is two
  // independent fields as far as the registration goes. Changing one of them in data leaves the
  // other as it was, so check both when tuning.
  reg.Register<OverheadNameTag>("OverheadNameTag")
      .Field("textMesh", &OverheadNameTag::textMesh)
      .Field("maxScale", &OverheadNameTag::maxScale)
      .Field("minScale", &OverheadNameTag::minScale)
      .Field("maxScaleDistance", &OverheadNameTag::maxScaleDistance)
      .Field("minOffsetFromHead", &OverheadNameTag::minOffsetFromHead)
      .Field("maxOffsetFromHead", &OverheadNameTag::maxOffsetFromHead)
      .Field("FadeInDuration", &OverheadNameTag::FadeInDuration)
      .Field("FadeOutDuration", &OverheadNameTag::FadeOutDuration)
      .Field("Child", &OverheadNameTag::Child)
      .Field("SpeakerSprite", &OverheadNameTag::SpeakerSprite)
      .Field("childBackground", &OverheadNameTag::childBackground)
      .Field("SpeakerSize", &OverheadNameTag::SpeakerSize)
      .Field("sizeAddition", &OverheadNameTag::sizeAddition);
}

// A field declared in a base class, named as a member of the registered type.
template <typename T, typename B, typename M>
M T::*Member(M B::*m) {
  // The type of &T::field follows the class that declares the field: for PlayMenu,
  // &T::defaultElement is a pointer to a member of MenuTransition. C++ converts a base member
  // pointer to a derived one implicitly, so returning m is the whole conversion; it does not
  // compile if B is a virtual or ambiguous base of T. Callers name T, while B and M are deduced.
  // For a field declared in T itself, B equals T and nothing changes.
  return m;
}

// Registers a screen under name with two settings that come from MenuTransition, and returns the
// builder so that the caller can chain the screen's own entries. The name is what scenes store and
// T is what the code uses; the calls here spell them alike, but nothing ties them together, so a
// class can be renamed while its string stays.
template <typename T>
engine::TypeBuilder<T> RegisterScreen(const char* name) {
  // Of MenuTransition's public members just these two are data. rect and group are fetched again
  // in OnActivated, lastFocusedElement is set when the screen gets the focus, and start, target,
  // current, phase and speed belong to the running animation. Registering those would put a moment
  // of play into a saved scene.
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .Field("defaultElement", Member<T>(&T::defaultElement))
      .Field("selectLastFocused", Member<T>(&T::selectLastFocused));
}

// The fields every selectable widget of the menus has.
template <typename T>
engine::TypeBuilder<T> RegisterSelectable(const char* name) {
  // The lambdas exist because the registered value is a Ref while SetTargetGraphic takes what
  // Get() returns; an empty Ref therefore reaches the setter as null. A lambda's type does not
  // reveal the type of the property, so that is written out in angle brackets. The builder's type
  // depends on T, hence the word template before Property: without it the < would be parsed as
  // less-than.
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .Property("interactable", &engine::Selectable::Interactable, &engine::Selectable::SetInteractable)
      .template Property<engine::Ref<engine::Graphic>>(
          "targetGraphic", [](const T& b) { return engine::Ref<engine::Graphic>(b.TargetGraphic()); },
          [](T& b, const engine::Ref<engine::Graphic>& g) { b.SetTargetGraphic(g.Get()); });
}

// Builds on RegisterSelectable, so a picker ends up with the two selectable entries followed by
// these six. MenuSelector and MenuToggle are both registered through it, and a field added here
// reaches both.
template <typename T>
engine::TypeBuilder<T> RegisterPicker(const char* name) {
  // selectedIndex in data is more than a position in options when T is MenuToggle. Its Toggle
  // shows offToggle for 0 and onToggle from 1 up, and leaves both as they are for a negative
  // index. leftArrow and rightArrow may stay empty there, since MenuToggle.cpp tests each
  // reference before using it.
  return RegisterSelectable<T>(name)
      .Field("options", Member<T>(&T::options))
      .Field("optionLabels", Member<T>(&T::optionLabels))
      .Field("selectedIndex", Member<T>(&T::selectedIndex))
      .Field("valueLabel", Member<T>(&T::valueLabel))
      .Field("leftArrow", Member<T>(&T::leftArrow))
      .Field("rightArrow", Member<T>(&T::rightArrow));
}

// Shares the highlight settings among five row types. ListViewItem takes these entries alone,
// while the workshop, lobby, model and preset rows chain more of their own to the returned
// builder.
template <typename T>
engine::TypeBuilder<T> RegisterListItem(const char* name) {
  // The names None, Size and Color belong to the values of highlightMode, so data can use a word
  // for a mode. A value added to that type needs its name in this list as well.
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .Field("highlightMode", Member<T>(&T::highlightMode), {"None", "Size", "Color"})
      .Field("highlightScale", Member<T>(&T::highlightScale))
      .Field("transitionLength", Member<T>(&T::transitionLength))
      .Field("normalColor", Member<T>(&T::normalColor))
      .Field("highlightColor", Member<T>(&T::highlightColor));
}

// Covers the list, two of its row types, the level selection screen and the level information box.
// The lobby and customization rows are registered beside the screens of their own groups instead.
void RegisterListTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The entries carry no units or ranges for the speeds, powers and distances, so those are a
  // matter between ListView and the scene data. A new tuning value needs both a member and a line
  // here before a scene can set it.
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
  // label, image and activeMarker are the same three names that CustomizationSelectModelMenuItem
  // uses. The tables are separate, so an entry renamed in one does not follow in the other.
  RegisterListItem<WorkshopMenuItem>("WorkshopMenuItem")
      .Field("label", &WorkshopMenuItem::label)
      .Field("image", &WorkshopMenuItem::image)
      .Field("activeMarker", &WorkshopMenuItem::activeMarker);
  // customFolder is a field and CustomFolder a method, and the two strings differ just in the case
  // of the first letter. Keep the case exact when referring to either from scene data.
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
      .Field("customFolderEditor", &LevelSelectMenu2::customFolderEditor)
      .Method("ShowSubscribed", &LevelSelectMenu2::ShowSubscribed)
      .Method("ShowCustom", &LevelSelectMenu2::ShowCustom)
      .Method("CustomFolder", &LevelSelectMenu2::CustomFolder)
      .Method("SubmitCustomFolder", &LevelSelectMenu2::SubmitCustomFolder)
      .Method("OpenWorkshop", &LevelSelectMenu2::OpenWorkshop)
      .Method("PlayClick", &LevelSelectMenu2::PlayClick)
      .Method("BackClick", &LevelSelectMenu2::BackClick);
  // Direct registration is the form for a component that is not a screen, so this one gets neither
  // defaultElement nor selectLastFocused. RegisterScreen would not even compile for a type without
  // those two members.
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

// Registers the multiplayer screens, one list row and two components that are not screens,
// MultiplayerLobbyController and LobbySelectMenuOptions. Just those two use the local reg; the
// templates fetch the same registry themselves.
void RegisterMultiplayerScreens() {
  auto& reg = engine::TypeRegistry::Instance();
  // Although it chains methods alone, this screen still has two fields, the ones RegisterScreen
  // put in before the first Method call.
  RegisterScreen<MultiplayerMenu>("MultiplayerMenu")
      .Method("HostClick", &MultiplayerMenu::HostClick)
      .Method("JoinClick", &MultiplayerMenu::JoinClick)
      .Method("BackClick", &MultiplayerMenu::BackClick);
  // The privacy choice runs through TogglePrivacyDropdown, ClickPrivateButton and
  // ClickPublicButton, and the start action is StartLobby. None of these has the Click ending of
  // SelectLevelClick and BackClick, so take the string from this table instead of deriving it from
  // the pattern.
  RegisterScreen<MultiplayerGameSettingsMenu>("MultiplayerGameSettingsMenu")
      .Field("levelThumbnail", &MultiplayerGameSettingsMenu::levelThumbnail)
      .Field("levelName", &MultiplayerGameSettingsMenu::levelName)
      .Field("lockGameLevel", &MultiplayerGameSettingsMenu::lockGameLevel)
      .Field("privacyDropdownList", &MultiplayerGameSettingsMenu::privacyDropdownList)
      .Field("gamePrivacyButton", &MultiplayerGameSettingsMenu::gamePrivacyButton)
      .Field("privateButton", &MultiplayerGameSettingsMenu::privateButton)
      .Field("publicButton", &MultiplayerGameSettingsMenu::publicButton)
      .Field("currentPrivacyLabel", &MultiplayerGameSettingsMenu::currentPrivacyLabel)
      .Field("privateButtonLabel", &MultiplayerGameSettingsMenu::privateButtonLabel)
      .Field("publicButtonLabel", &MultiplayerGameSettingsMenu::publicButtonLabel)
      .Field("maxPlayersSelector", &MultiplayerGameSettingsMenu::maxPlayersSelector)
      .Method("SelectLevelClick", &MultiplayerGameSettingsMenu::SelectLevelClick)
      .Method("TogglePrivacyDropdown", &MultiplayerGameSettingsMenu::TogglePrivacyDropdown)
      .Method("ClickPrivateButton", &MultiplayerGameSettingsMenu::ClickPrivateButton)
      .Method("ClickPublicButton", &MultiplayerGameSettingsMenu::ClickPublicButton)
      .Method("StartLobby", &MultiplayerGameSettingsMenu::StartLobby)
      .Method("BackClick", &MultiplayerGameSettingsMenu::BackClick);
  // There are two level buttons, selectLevelButton and otherSelectLevelButton, but a single
  // SelectLevelClick, so scene data has one method to name for either. The way out is LeaveClick,
  // where MultiplayerMenu and MultiplayerLobbySettingsMenu register BackClick.
  RegisterScreen<MultiplayerLobbyMenu>("MultiplayerLobbyMenu")
      .Field("levelThumbnail", &MultiplayerLobbyMenu::levelThumbnail)
      .Field("levelName", &MultiplayerLobbyMenu::levelName)
      .Field("titleText", &MultiplayerLobbyMenu::titleText)
      .Field("settingsText", &MultiplayerLobbyMenu::settingsText)
      .Field("joinButton", &MultiplayerLobbyMenu::joinButton)
      .Field("inviteButton", &MultiplayerLobbyMenu::inviteButton)
      .Field("startGameButton", &MultiplayerLobbyMenu::startGameButton)
      .Field("selectLevelButton", &MultiplayerLobbyMenu::selectLevelButton)
      .Field("otherSelectLevelButton", &MultiplayerLobbyMenu::otherSelectLevelButton)
      .Field("leaveButton", &MultiplayerLobbyMenu::leaveButton)
      .Field("settingsButton", &MultiplayerLobbyMenu::settingsButton)
      .Method("SelectLevelClick", &MultiplayerLobbyMenu::SelectLevelClick)
      .Method("StartGameClick", &MultiplayerLobbyMenu::StartGameClick)
      .Method("SettingsClick", &MultiplayerLobbyMenu::SettingsClick)
      .Method("InviteClick", &MultiplayerLobbyMenu::InviteClick)
      .Method("LeaveClick", &MultiplayerLobbyMenu::LeaveClick)
      .Method("HideUIClick", &MultiplayerLobbyMenu::HideUIClick);
  // joingInProgressSelector is a name that scenes refer to in this spelling. If the member is ever
  // spelled differently, the string has to stay as it is, or a saved reference no longer finds its
  // field.
  RegisterScreen<MultiplayerLobbySettingsMenu>("MultiplayerLobbySettingsMenu")
      .Field("maxPlayersSelector", &MultiplayerLobbySettingsMenu::maxPlayersSelector)
      .Field("inviteOnlySelector", &MultiplayerLobbySettingsMenu::inviteOnlySelector)
      .Field("joingInProgressSelector", &MultiplayerLobbySettingsMenu::joingInProgressSelector)
      .Field("levelProgressSelector", &MultiplayerLobbySettingsMenu::levelProgressSelector)
      .Method("BackClick", &MultiplayerLobbySettingsMenu::BackClick);
  reg.Register<MultiplayerLobbyController>("MultiplayerLobbyController")
      .Field("playerSpawn", &MultiplayerLobbyController::playerSpawn)
      .Field("gameCamera", &MultiplayerLobbyController::gameCamera);
  // The five highlight settings from RegisterListItem come first and these four follow, nine
  // entries in total. label and labelPlayers are separate fields, so filling one leaves the other
  // untouched.
  RegisterListItem<MultiplayerSelectLobbyMenuItem>("MultiplayerSelectLobbyMenuItem")
      .Field("label", &MultiplayerSelectLobbyMenuItem::label)
      .Field("labelPlayers", &MultiplayerSelectLobbyMenuItem::labelPlayers)
      .Field("levelName", &MultiplayerSelectLobbyMenuItem::levelName)
      .Field("levelThumbnail", &MultiplayerSelectLobbyMenuItem::levelThumbnail);
  // The prefixes are not uniform. JoinGame goes with JoinGameGlyph and JoinGameText, but
  // FriendGame goes with FriendGlyph and FriendText, and the refresh action has a glyph and a text
  // without a bare entry. That gives eight fields for three actions.
  reg.Register<LobbySelectMenuOptions>("LobbySelectMenuOptions")
      .Field("JoinGame", &LobbySelectMenuOptions::JoinGame)
      .Field("FriendGame", &LobbySelectMenuOptions::FriendGame)
      .Field("RefreshGlyph", &LobbySelectMenuOptions::RefreshGlyph)
      .Field("JoinGameGlyph", &LobbySelectMenuOptions::JoinGameGlyph)
      .Field("FriendGlyph", &LobbySelectMenuOptions::FriendGlyph)
      .Field("RefreshText", &LobbySelectMenuOptions::RefreshText)
      .Field("JoinGameText", &LobbySelectMenuOptions::JoinGameText)
      .Field("FriendText", &LobbySelectMenuOptions::FriendText);
  // ButtonLegendBar registers a field called lobbySelectMenuOptions too. They belong to different
  // types, so setting the reference on this screen does not set the one on the bar.
  RegisterScreen<MultiplayerSelectLobbyMenu>("MultiplayerSelectLobbyMenu")
      .Field("titleText", &MultiplayerSelectLobbyMenu::titleText)
      .Field("noLobbiesMessage", &MultiplayerSelectLobbyMenu::noLobbiesMessage)
      .Field("list", &MultiplayerSelectLobbyMenu::list)
      .Field("lobbySelectMenuOptions", &MultiplayerSelectLobbyMenu::lobbySelectMenuOptions)
      .Method("JoinClick", &MultiplayerSelectLobbyMenu::JoinClick)
      .Method("RefreshClick", &MultiplayerSelectLobbyMenu::RefreshClick)
      .Method("BackClick", &MultiplayerSelectLobbyMenu::BackClick);
  // The way back is called ReturnButtonClick here, not BackClick as in MultiplayerMenu and
  // MultiplayerSelectLobbyMenu. A button copied over from one of those screens needs the method
  // name changed with it.
  RegisterScreen<MultiplayerJoinPrivateLobby>("MultiplayerJoinPrivateLobby")
      .Field("descriptionStartText", &MultiplayerJoinPrivateLobby::descriptionStartText)
      .Field("descriptionFailText", &MultiplayerJoinPrivateLobby::descriptionFailText)
      .Field("returnButton", &MultiplayerJoinPrivateLobby::returnButton)
      .Method("ReturnButtonClick", &MultiplayerJoinPrivateLobby::ReturnButtonClick);
}

// Registers the components that size and space the interface, plus the touch HUD, the pop-up types
// and the legend bar. MobileHUD is the one type in this group that goes through RegisterScreen.
void RegisterLayoutScalingTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<LayoutSpacingScale>("LayoutSpacingScale").Field("layoutGroup", &LayoutSpacingScale::layoutGroup);
  // layoutGroup is also the field name in LayoutSpacingScale just above. Two types can share a
  // field name because an entry belongs to the type whose builder it is chained to.
  reg.Register<HorizontalLayoutSpaceScale>("HorizontalLayoutSpaceScale")
      .Field("layoutGroup", &HorizontalLayoutSpaceScale::layoutGroup)
      .Field("buttonWidth", &HorizontalLayoutSpaceScale::buttonWidth)
      .Field("maxSpacing", &HorizontalLayoutSpaceScale::maxSpacing);
  // This rect is data, whereas the rect of a MenuTransition is left out of its table because
  // activation fetches it. Do not drop the entry here by analogy with the screens.
  reg.Register<GridCellScaler>("GridCellScaler")
      .Field("gridLayoutGroup", &GridCellScaler::gridLayoutGroup)
      .Field("rect", &GridCellScaler::rect)
      .Field("Rows", &GridCellScaler::Rows)
      .Field("Columns", &GridCellScaler::Columns);
  reg.Register<AutoFontResizer>("AutoFontResizer").Field("textList", &AutoFontResizer::textList);
  // A registration without entries still has a purpose: it makes the type known by name, so that a
  // scene holding the component can be loaded. There is just no field for this table to restore.
  reg.Register<TouchHudView>("TouchHudView");
  reg.Register<ScrollableTextArea>("ScrollableTextArea").Field("tweenDuration", &ScrollableTextArea::tweenDuration);
  // Height and width come in a mobile and a tablet version each. doSetWidth concerns the width
  // alone, and there is no matching switch for the height among the entries.
  reg.Register<MobileButtonScale>("MobileButtonScale")
      .Field("button", &MobileButtonScale::button)
      .Field("mobileHeight", &MobileButtonScale::mobileHeight)
      .Field("tabletHeight", &MobileButtonScale::tabletHeight)
      .Field("doSetWidth", &MobileButtonScale::doSetWidth)
      .Field("mobileWidth", &MobileButtonScale::mobileWidth)
      .Field("tabletWidth", &MobileButtonScale::tabletWidth);
  reg.Register<CarouselTextScale>("CarouselTextScale")
      .Field("text", &CarouselTextScale::text)
      .Field("mobileFontSize", &CarouselTextScale::mobileFontSize)
      .Field("tabletFontSize", &CarouselTextScale::tabletFontSize);
  reg.Register<GridLayoutAutoSize>("GridLayoutAutoSize").Field("gridContainer", &GridLayoutAutoSize::gridContainer);
  reg.Register<AutoSize>("AutoSize")
      .Field("longestButton", &AutoSize::longestButton)
      .Field("backupButton", &AutoSize::backupButton)
      .Field("ownText", &AutoSize::ownText);
  reg.Register<UICanvas>("UICanvas");
  reg.Register<PopUpBox>("PopUpBox");
  // joinButtonGlyph and leaveButtonGlyph start with a small letter and the other four names with a
  // capital. The strings follow the members letter for letter, so do not even them out on one side
  // alone.
  reg.Register<SplitScreenNotification>("SplitScreenNotification")
      .Field("ButtonGlyphText", &SplitScreenNotification::ButtonGlyphText)
      .Field("SecondPlayerStatusText", &SplitScreenNotification::SecondPlayerStatusText)
      .Field("SplitRefreshGlyph", &SplitScreenNotification::SplitRefreshGlyph)
      .Field("SplitRefreshText", &SplitScreenNotification::SplitRefreshText)
      .Field("joinButtonGlyph", &SplitScreenNotification::joinButtonGlyph)
      .Field("leaveButtonGlyph", &SplitScreenNotification::leaveButtonGlyph);
  // The three option fields match types that are registered in three places:
  // SplitScreenNotification just above, MultiplayerMenuOptions in RegisterRosterTypes and
  // LobbySelectMenuOptions in RegisterMultiplayerScreens. A new kind of legend therefore takes an
  // entry here and a registration of its own type.
  reg.Register<ButtonLegendBar>("ButtonLegendBar")
      .Field("LegendBar", &ButtonLegendBar::LegendBar)
      .Field("splitScreenNotification", &ButtonLegendBar::splitScreenNotification)
      .Field("multiplayerMenuOptions", &ButtonLegendBar::multiplayerMenuOptions)
      .Field("lobbySelectMenuOptions", &ButtonLegendBar::lobbySelectMenuOptions);
  // Registered as a screen, so the HUD has defaultElement and selectLastFocused like a menu. Its
  // actions differ from menu actions in one respect: MenuSystem::CanInvoke refuses while no menu
  // is up, and CanInvokeFromGame is the gate that leaves that check out for the HUD.
  RegisterScreen<MobileHUD>("MobileHUD")
      .Field("pauseButton", &MobileHUD::pauseButton)
      .Field("uiButton", &MobileHUD::uiButton)
      .Method("PauseClick", &MobileHUD::PauseClick)
      .Method("ShowUIClick", &MobileHUD::ShowUIClick);
}

// Registers five customization screens and two row types. There is no local reg because these
// entries all go through RegisterScreen or RegisterListItem.
void RegisterCustomizationScreens() {
  RegisterScreen<CustomizationRootMenuMobile>("CustomizationRootMenuMobile")
      .Field("menuButtons", &CustomizationRootMenuMobile::menuButtons)
      .Method("EditClick", &CustomizationRootMenuMobile::EditClick)
      .Method("SaveClick", &CustomizationRootMenuMobile::SaveClick)
      .Method("LoadClick", &CustomizationRootMenuMobile::LoadClick)
      .Method("BackClick", &CustomizationRootMenuMobile::BackClick);
  // modelButton goes with ModelClick and headButton with HeadClick, but upperBodyButton and
  // lowerBodyButton go with UpperClick and LowerClick. The word Body is dropped in the method
  // names, so one cannot be formed from the other mechanically.
  RegisterScreen<CustomizationEditMenu>("CustomizationEditMenu")
      .Field("buttonGroup", &CustomizationEditMenu::buttonGroup)
      .Field("modelButton", &CustomizationEditMenu::modelButton)
      .Field("headButton", &CustomizationEditMenu::headButton)
      .Field("upperBodyButton", &CustomizationEditMenu::upperBodyButton)
      .Field("lowerBodyButton", &CustomizationEditMenu::lowerBodyButton)
      .Field("paintButton", &CustomizationEditMenu::paintButton)
      .Field("webcamButton", &CustomizationEditMenu::webcamButton)
      .Method("ModelClick", &CustomizationEditMenu::ModelClick)
      .Method("HeadClick", &CustomizationEditMenu::HeadClick)
      .Method("UpperClick", &CustomizationEditMenu::UpperClick)
      .Method("LowerClick", &CustomizationEditMenu::LowerClick)
      .Method("BackClick", &CustomizationEditMenu::BackClick);
  // The four titles, for character, head, upper body and lower body, correspond to ModelClick,
  // HeadClick, UpperClick and LowerClick of the edit screen above. A further part would need
  // entries in both tables.
  RegisterScreen<CustomizationSelectModelMenu>("CustomizationSelectModelMenu")
      .Field("list", &CustomizationSelectModelMenu::list)
      .Field("buttonGroup", &CustomizationSelectModelMenu::buttonGroup)
      .Field("characterTitle", &CustomizationSelectModelMenu::characterTitle)
      .Field("headTitle", &CustomizationSelectModelMenu::headTitle)
      .Field("upperBodyTitle", &CustomizationSelectModelMenu::upperBodyTitle)
      .Field("lowerBodyTitle", &CustomizationSelectModelMenu::lowerBodyTitle)
      .Method("ApplyClick", &CustomizationSelectModelMenu::ApplyClick)
      .Method("BackClick", &CustomizationSelectModelMenu::BackClick);
  RegisterListItem<CustomizationSelectModelMenuItem>("CustomizationSelectModelMenuItem")
      .Field("label", &CustomizationSelectModelMenuItem::label)
      .Field("image", &CustomizationSelectModelMenuItem::image)
      .Field("activeMarker", &CustomizationSelectModelMenuItem::activeMarker);
  // Loading and saving share this one screen, with loadMyTitle, loadSubscribedTitle and saveTitle
  // as separate entries. Note buttonGroupRect, where CustomizationEditMenu and
  // CustomizationSelectModelMenu register buttonGroup: the strings are not interchangeable between
  // these screens.
  RegisterScreen<CustomizationPresetMenu>("CustomizationPresetMenu")
      .Field("list", &CustomizationPresetMenu::list)
      .Field("buttonGroupRect", &CustomizationPresetMenu::buttonGroupRect)
      .Field("loadButton", &CustomizationPresetMenu::loadButton)
      .Field("loadEmptyButton", &CustomizationPresetMenu::loadEmptyButton)
      .Field("saveButton", &CustomizationPresetMenu::saveButton)
      .Field("deleteButton", &CustomizationPresetMenu::deleteButton)
      .Field("showMyButton", &CustomizationPresetMenu::showMyButton)
      .Field("showSubscribedButton", &CustomizationPresetMenu::showSubscribedButton)
      .Field("openWorkshopButton", &CustomizationPresetMenu::openWorkshopButton)
      .Field("loadMyTitle", &CustomizationPresetMenu::loadMyTitle)
      .Field("loadSubscribedTitle", &CustomizationPresetMenu::loadSubscribedTitle)
      .Field("saveTitle", &CustomizationPresetMenu::saveTitle)
      .Field("noSubscriptionsMessage", &CustomizationPresetMenu::noSubscriptionsMessage)
      .Field("noPresetsMessage", &CustomizationPresetMenu::noPresetsMessage)
      .Field("errorMessage", &CustomizationPresetMenu::errorMessage)
      .Method("LoadClick", &CustomizationPresetMenu::LoadClick)
      .Method("SaveClick", &CustomizationPresetMenu::SaveClick)
      .Method("LoadEmptyClick", &CustomizationPresetMenu::LoadEmptyClick)
      .Method("DeleteClick", &CustomizationPresetMenu::DeleteClick)
      .Method("BackClick", &CustomizationPresetMenu::BackClick)
      .Method("ShowMyClick", &CustomizationPresetMenu::ShowMyClick)
      .Method("ShowSubscribedClick", &CustomizationPresetMenu::ShowSubscribedClick);
  // normalTemplate goes with label, and newSlotTemplate with newSlotLabel. A row carries both
  // looks, so a change to the text or layout of one of them has to be considered for the other as
  // well.
  RegisterListItem<CustomizationPresetMenuItem>("CustomizationPresetMenuItem")
      .Field("normalTemplate", &CustomizationPresetMenuItem::normalTemplate)
      .Field("newSlotTemplate", &CustomizationPresetMenuItem::newSlotTemplate)
      .Field("label", &CustomizationPresetMenuItem::label)
      .Field("newSlotLabel", &CustomizationPresetMenuItem::newSlotLabel)
      .Field("image", &CustomizationPresetMenuItem::image)
      .Field("activeMarker", &CustomizationPresetMenuItem::activeMarker);
  // This screen registers no texts, unlike ConfirmMenu, which has title, description, confirm and
  // cancel entries. Wording that should be reachable as a field here would need a member and a
  // Field line first.
  RegisterScreen<CustomizationConfirmDeleteMenu>("CustomizationConfirmDeleteMenu")
      .Method("ConfirmClick", &CustomizationConfirmDeleteMenu::ConfirmClick)
      .Method("BackClick", &CustomizationConfirmDeleteMenu::BackClick);
}

}  // namespace

// The options hub and its pages.
static void RegisterOptionsTypes() {
  // These calls reach the templates of the unnamed namespace because they stand in the same
  // translation unit. The keyword static gives this function internal linkage too, although it is
  // defined outside that namespace.
  RegisterScreen<OptionsMenu>("OptionsMenu")
      .Field("fxSelector", &OptionsMenu::fxSelector)
      .Field("musicSelector", &OptionsMenu::musicSelector)
      .Field("voiceSelector", &OptionsMenu::voiceSelector)
      .Field("subtitlesSelector", &OptionsMenu::subtitlesSelector)
      .Field("shuffleSelector", &OptionsMenu::shuffleSelector)
      .Field("retrieveButton", &OptionsMenu::retrieveButton)
      .Method("AudioClick", &OptionsMenu::AudioClick)
      .Method("VideoClick", &OptionsMenu::VideoClick)
      .Method("ControlsClick", &OptionsMenu::ControlsClick)
      .Method("AccessibilityClick", &OptionsMenu::AccessibilityClick)
      .Method("LanguageClick", &OptionsMenu::LanguageClick)
      .Method("RetrieveClick", &OptionsMenu::RetrieveClick)
      .Method("BackClick", &OptionsMenu::BackClick);
  // fx, music and voice have sliders here but selectors in OptionsMenu, while subtitlesSelector
  // and shuffleSelector carry the same name in both. The two screens hold separate references, so
  // the widgets of one are not assigned by assigning those of the other.
  RegisterScreen<AudioMenu>("AudioMenu")
      .Field("masterSlider", &AudioMenu::masterSlider)
      .Field("fxSlider", &AudioMenu::fxSlider)
      .Field("musicSlider", &AudioMenu::musicSlider)
      .Field("voiceSlider", &AudioMenu::voiceSlider)
      .Field("subtitlesSelector", &AudioMenu::subtitlesSelector)
      .Field("shuffleSelector", &AudioMenu::shuffleSelector)
      .Method("BackClick", &AudioMenu::BackClick);
  // SwitchJumpToReleaseArms is a method although it reads like one of the settings above it. It
  // can be named where an action is expected, not where a field is set.
  RegisterScreen<AccessibilityMenu>("AccessibilityMenu")
      .Field("TapScreenToRelease", &AccessibilityMenu::TapScreenToRelease)
      .Field("FloatingJoystick", &AccessibilityMenu::FloatingJoystick)
      .Field("HiddenJoystick", &AccessibilityMenu::HiddenJoystick)
      .Field("AlternateControls", &AccessibilityMenu::AlternateControls)
      .Field("InvertXAxis", &AccessibilityMenu::InvertXAxis)
      .Field("InvertYAxis", &AccessibilityMenu::InvertYAxis)
      .Field("EnableCheatsToggle", &AccessibilityMenu::EnableCheatsToggle)
      .Field("LeftJoystickSlider", &AccessibilityMenu::LeftJoystickSlider)
      .Field("RightJoystickSlider", &AccessibilityMenu::RightJoystickSlider)
      .Method("SwitchJumpToReleaseArms", &AccessibilityMenu::SwitchJumpToReleaseArms)
      .Method("RepositionClick", &AccessibilityMenu::RepositionClick)
      .Method("BackClick", &AccessibilityMenu::BackClick);
  // Eighteen languages have two entries each: a field starting with a small letter and a method of
  // the same name starting with a capital, such as thai and Thai. Adding a language takes both
  // lines and both members. brazilianPortuguese and portuguese are distinct entries, so take care
  // which of them a widget is tied to.
  RegisterScreen<LanguageMenu>("LanguageMenu")
      .Field("english", &LanguageMenu::english)
      .Field("french", &LanguageMenu::french)
      .Field("spanish", &LanguageMenu::spanish)
      .Field("german", &LanguageMenu::german)
      .Field("russian", &LanguageMenu::russian)
      .Field("italian", &LanguageMenu::italian)
      .Field("chineseSimplified", &LanguageMenu::chineseSimplified)
      .Field("japanese", &LanguageMenu::japanese)
      .Field("korean", &LanguageMenu::korean)
      .Field("brazilianPortuguese", &LanguageMenu::brazilianPortuguese)
      .Field("turkish", &LanguageMenu::turkish)
      .Field("thai", &LanguageMenu::thai)
      .Field("indonesian", &LanguageMenu::indonesian)
      .Field("polish", &LanguageMenu::polish)
      .Field("ukrainian", &LanguageMenu::ukrainian)
      .Field("arabic", &LanguageMenu::arabic)
      .Field("portuguese", &LanguageMenu::portuguese)
      .Field("lithuanian", &LanguageMenu::lithuanian)
      .Method("English", &LanguageMenu::English)
      .Method("French", &LanguageMenu::French)
      .Method("Spanish", &LanguageMenu::Spanish)
      .Method("German", &LanguageMenu::German)
      .Method("Russian", &LanguageMenu::Russian)
      .Method("Italian", &LanguageMenu::Italian)
      .Method("ChineseSimplified", &LanguageMenu::ChineseSimplified)
      .Method("Japanese", &LanguageMenu::Japanese)
      .Method("Korean", &LanguageMenu::Korean)
      .Method("BrazilianPortuguese", &LanguageMenu::BrazilianPortuguese)
      .Method("Turkish", &LanguageMenu::Turkish)
      .Method("Thai", &LanguageMenu::Thai)
      .Method("Indonesian", &LanguageMenu::Indonesian)
      .Method("Polish", &LanguageMenu::Polish)
      .Method("Ukrainian", &LanguageMenu::Ukrainian)
      .Method("Arabic", &LanguageMenu::Arabic)
      .Method("Portuguese", &LanguageMenu::Portuguese)
      .Method("Lithuanian", &LanguageMenu::Lithuanian)
      .Method("BackClick", &LanguageMenu::BackClick);
  // Success and failure have an icon and a text each. The method on this screen is Retrieve,
  // without the Click ending; RetrieveClick is a different method, registered on OptionsMenu.
  RegisterScreen<RetrieveCloudSaveMenu>("RetrieveCloudSaveMenu")
      .Field("progressSpinner", &RetrieveCloudSaveMenu::progressSpinner)
      .Field("retryButton", &RetrieveCloudSaveMenu::retryButton)
      .Field("successIcon", &RetrieveCloudSaveMenu::successIcon)
      .Field("failedIcon", &RetrieveCloudSaveMenu::failedIcon)
      .Field("failedText", &RetrieveCloudSaveMenu::failedText)
      .Field("successText", &RetrieveCloudSaveMenu::successText)
      .Method("Retrieve", &RetrieveCloudSaveMenu::Retrieve)
      .Method("BackClick", &RetrieveCloudSaveMenu::BackClick);
  // Horizontal and vertical sensitivity are two entries here, where KeyboardMouseMenu registers a
  // single sensitivitySlider. invertSelector and lookModeSelector occur in both tables but are
  // separate references per screen.
  RegisterScreen<ControllerMenu>("ControllerMenu")
      .Field("layoutSelector", &ControllerMenu::layoutSelector)
      .Field("invertSelector", &ControllerMenu::invertSelector)
      .Field("hSensitivity", &ControllerMenu::hSensitivity)
      .Field("vSensitivity", &ControllerMenu::vSensitivity)
      .Field("lookModeSelector", &ControllerMenu::lookModeSelector)
      .Field("layoutImages", &ControllerMenu::layoutImages)
      .Method("BackClick", &ControllerMenu::BackClick);
  // The method is MouseKeyboardClick although the screen with the matching settings is called
  // KeyboardMouseMenu. The two word orders are easily mixed up when typing either name into scene
  // data.
  RegisterScreen<ControlsMenu>("ControlsMenu")
      .Field("fovSlider", &ControlsMenu::fovSlider)
      .Field("smoothSlider", &ControlsMenu::smoothSlider)
      .Method("MouseKeyboardClick", &ControlsMenu::MouseKeyboardClick)
      .Method("ControllerClick", &ControlsMenu::ControllerClick)
      .Method("BackClick", &ControlsMenu::BackClick);
  RegisterScreen<KeyboardMouseMenu>("KeyboardMouseMenu")
      .Field("sensitivitySlider", &KeyboardMouseMenu::sensitivitySlider)
      .Field("invertSelector", &KeyboardMouseMenu::invertSelector)
      .Field("lookModeSelector", &KeyboardMouseMenu::lookModeSelector)
      .Method("ConfigureClick", &KeyboardMouseMenu::ConfigureClick)
      .Method("BackClick", &KeyboardMouseMenu::BackClick);
  RegisterScreen<ConfigureKeysMenu>("ConfigureKeysMenu")
      .Field("keyButtons", &ConfigureKeysMenu::keyButtons)
      .Method("ResetClick", &ConfigureKeysMenu::ResetClick)
      .Method("BackClick", &ConfigureKeysMenu::BackClick);
  // Registered directly and not through RegisterSelectable, so this table gives a KeyBindingButton
  // neither interactable nor targetGraphic. Its method is plain OnClick, with no action in the
  // name as the screens have.
  engine::TypeRegistry::Instance()
      .Register<KeyBindingButton>("KeyBindingButton")
      .Field("keysText", &KeyBindingButton::keysText)
      .Field("labelText", &KeyBindingButton::labelText)
      .Field("parent", &KeyBindingButton::parent)
      .Field("listenRect", &KeyBindingButton::listenRect)
      .Field("coverRect", &KeyBindingButton::coverRect)
      .Method("OnClick", &KeyBindingButton::OnClick);
  // Brightness, resolution and fullscreen have their widgets here, the finer picture settings in
  // AdvancedVideoMenu. applyButton and ApplyClick are entered in both tables, since each screen
  // has its own button to refer to.
  RegisterScreen<VideoMenu>("VideoMenu")
      .Field("brightnessSlider", &VideoMenu::brightnessSlider)
      .Field("resolutionSelector", &VideoMenu::resolutionSelector)
      .Field("fullscreenSelector", &VideoMenu::fullscreenSelector)
      .Field("applyButton", &VideoMenu::applyButton)
      .Method("ApplyClick", &VideoMenu::ApplyClick)
      .Method("AdvancedClick", &VideoMenu::AdvancedClick)
      .Method("BackClick", &VideoMenu::BackClick);
  // A new picture option needs its selector or slider entered here in addition to the member.
  // Without the line a scene cannot connect the widget to the screen, and the reference keeps
  // whatever value the class starts it with.
  RegisterScreen<AdvancedVideoMenu>("AdvancedVideoMenu")
      .Field("presetSelector", &AdvancedVideoMenu::presetSelector)
      .Field("cloudSlider", &AdvancedVideoMenu::cloudSlider)
      .Field("shadowSlider", &AdvancedVideoMenu::shadowSlider)
      .Field("textureSlider", &AdvancedVideoMenu::textureSlider)
      .Field("ambientSelector", &AdvancedVideoMenu::ambientSelector)
      .Field("antialiasingSelector", &AdvancedVideoMenu::antialiasingSelector)
      .Field("vsyncSelector", &AdvancedVideoMenu::vsyncSelector)
      .Field("hdrSelector", &AdvancedVideoMenu::hdrSelector)
      .Field("bloomSelector", &AdvancedVideoMenu::bloomSelector)
      .Field("depthSelector", &AdvancedVideoMenu::depthSelector)
      .Field("chromaSelector", &AdvancedVideoMenu::chromaSelector)
      .Field("exposureSelector", &AdvancedVideoMenu::exposureSelector)
      .Field("applyButton", &AdvancedVideoMenu::applyButton)
      .Method("ApplyClick", &AdvancedVideoMenu::ApplyClick)
      .Method("BackClick", &AdvancedVideoMenu::BackClick);
  RegisterScreen<ConfirmDiscardVideoMenu>("ConfirmDiscardVideoMenu")
      .Method("ConfirmClick", &ConfirmDiscardVideoMenu::ConfirmClick)
      .Method("BackClick", &ConfirmDiscardVideoMenu::BackClick);
}


// Has to run before a scene with menu components is loaded, because loading goes by the names
// entered here. To add a component, include its header above and register it through the template
// that fits: RegisterScreen for a MenuTransition, RegisterPicker for an option picker,
// RegisterSelectable for another selectable widget, RegisterListItem for a list row, and plain
// Register for the rest.
void RegisterMenuTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  RegisterLayoutScalingTypes();
  reg.Register<LobbyLevelBoard>("LobbyLevelBoard").Field("text", &LobbyLevelBoard::text);
  // activeMenu, touchLastChangeTick and the input mode are left out because they change while the
  // game runs. state, keyboardState and timeSinceLast are static, so they belong to no single
  // component that a scene could save.
  reg.Register<MenuSystem>("MenuSystem")
      .Field("screenTemplates", &MenuSystem::screenTemplates)
      .Field("buttonHighlightColor", &MenuSystem::buttonHighlightColor);
  // titleText, descriptionText, backText and backButton are also the names MultiplayerErrorMenu
  // uses further down. The overlay is registered directly, so unlike that screen it gets no
  // defaultElement from this table.
  reg.Register<DialogOverlay>("DialogOverlay")
      .Field("background", &DialogOverlay::background)
      .Field("progressRing", &DialogOverlay::progressRing)
      .Field("titleText", &DialogOverlay::titleText)
      .Field("descriptionText", &DialogOverlay::descriptionText)
      .Field("backText", &DialogOverlay::backText)
      .Field("backButton", &DialogOverlay::backButton);
  // The base class is registered as well, so a bare MenuTransition can stand in a scene as a
  // screen with nothing beyond fades and focus. T is the declaring class in this call, and Member
  // returns its arguments unchanged.
  RegisterScreen<MenuTransition>("MenuTransition");
  // OnBack is MenuTransition's hook for the back input. Registering it as a method lets scene data
  // name the same function that the back input reaches; MultiplayerPauseMenu is the other screen
  // that does so.
  RegisterScreen<MainMenu>("MainMenu")
      .Field("logo", &MainMenu::logo)
      .Field("menuButtons", &MainMenu::menuButtons)
      .Field("extrasButton", &MainMenu::extrasButton)
      .Field("workshopButton", &MainMenu::workshopButton)
      .Method("PlayClick", &MainMenu::PlayClick)
      .Method("ExtrasClick", &MainMenu::ExtrasClick)
      .Method("OptionsClick", &MainMenu::OptionsClick)
      .Method("CustomizeClick", &MainMenu::CustomizeClick)
      .Method("ExitClick", &MainMenu::ExitClick)
      .Method("OnBack", &MainMenu::OnBack);
  // newGameClick is registered with a small n although the method is NewGameClick. String and
  // member name are independent, and scenes refer to the string, so changing the n to match the
  // entries around it would cut saved references off.
  RegisterScreen<PlayMenu>("PlayMenu")
      .Field("continueButton", &PlayMenu::continueButton)
      .Field("newGameButton", &PlayMenu::newGameButton)
      .Field("newGameBigButton", &PlayMenu::newGameBigButton)
      .Field("selectLevelButton", &PlayMenu::selectLevelButton)
      .Field("workshopButton", &PlayMenu::workshopButton)
      .Method("ContinueClick", &PlayMenu::ContinueClick)
      .Method("SelectLevelClick", &PlayMenu::SelectLevelClick)
      .Method("WorkshopClick", &PlayMenu::WorkshopClick)
      .Method("newGameClick", &PlayMenu::NewGameClick)
      .Method("RestartClick", &PlayMenu::RestartClick)
      .Method("MultiplayerClick", &PlayMenu::MultiplayerClick)
      .Method("BackClick", &PlayMenu::BackClick);
  // This screen adds no entries, yet its type steers navigation: while a SelectPlayersMenu is the
  // active screen, going back leaves lastFocusedElement of the screen being left in place.
  // MenuTransition tests for the type with dynamic_cast, so the registered name plays no part in
  // that.
  RegisterScreen<SelectPlayersMenu>("SelectPlayersMenu");
  RegisterScreen<SelectPlayersCoopMenu>("SelectPlayersCoopMenu")
      .Method("ContinueClick", &SelectPlayersCoopMenu::ContinueClick)
      .Method("ReconfigureClick", &SelectPlayersCoopMenu::ReconfigureClick)
      .Method("BackClick", &SelectPlayersCoopMenu::BackClick);
  RegisterOptionsTypes();
  // Fields and methods do not pair up by spelling here: logButton and videoButton stand beside
  // TextLogClick and VideoLogClick, and AchievementsButton alone among the fields starts with a
  // capital. Look both names up in this table.
  RegisterScreen<ExtrasMenu>("ExtrasMenu")
      .Field("AchievementsButton", &ExtrasMenu::AchievementsButton)
      .Field("logButton", &ExtrasMenu::logButton)
      .Field("videoButton", &ExtrasMenu::videoButton)
      .Field("backButton", &ExtrasMenu::backButton)
      .Method("AchievementsClick", &ExtrasMenu::AchievementsClick)
      .Method("TextLogClick", &ExtrasMenu::TextLogClick)
      .Method("VideoLogClick", &ExtrasMenu::VideoLogClick)
      .Method("BackClick", &ExtrasMenu::BackClick);
  RegisterScreen<TutorialLogMenu>("TutorialLogMenu")
      .Field("textArea", &TutorialLogMenu::textArea)
      .Method("BackClick", &TutorialLogMenu::BackClick);
  RegisterScreen<VideoLogMenu>("VideoLogMenu")
      .Field("image", &VideoLogMenu::image)
      .Field("audioSource", &VideoLogMenu::audioSource)
      .Field("playButton", &VideoLogMenu::playButton)
      .Field("subtitleText", &VideoLogMenu::subtitleText)
      .Method("PlayClick", &VideoLogMenu::PlayClick)
      .Method("BackClick", &VideoLogMenu::BackClick);
  // Like KeyBindingButton it is registered directly, so the table has no interactable and no
  // targetGraphic entry for it. menu is a plain field here, and the button's target screen is
  // therefore set per button.
  reg.Register<VideoLogButton>("VideoLogButton")
      .Field("menu", &VideoLogButton::menu)
      .Field("label", &VideoLogButton::label);
  // This screen says descriptionField where ConfirmMenu, DialogOverlay and MultiplayerErrorMenu
  // say descriptionText. Scene data moved between them needs the name adapted.
  RegisterScreen<AuthenticationMenu>("AuthenticationMenu")
      .Field("retryButton", &AuthenticationMenu::retryButton)
      .Field("descriptionField", &AuthenticationMenu::descriptionField)
      .Method("RetryClick", &AuthenticationMenu::RetryClick)
      .Method("BackClick", &AuthenticationMenu::BackClick);
  // ResumeClick, LoadClick, RestartClick, OptionsClick and ExitClick appear again under
  // MultiplayerPauseMenu, because MenuSystem::ShowPauseMenu opens that screen instead of this one
  // online, outside the final level. An action wanted in both cases needs an entry in both tables.
  // WokshopTermsClick and workshopMissingThubnail are names that saved scenes use with these very
  // letters.
  RegisterScreen<PauseMenu>("PauseMenu")
      .Field("textArea", &PauseMenu::textArea)
      .Field("workshopArea", &PauseMenu::workshopArea)
      .Field("workshopButtons", &PauseMenu::workshopButtons)
      .Field("reloadLevelButton", &PauseMenu::reloadLevelButton)
      .Field("restartCheckpointButton", &PauseMenu::restartCheckpointButton)
      .Field("restartLevelButton", &PauseMenu::restartLevelButton)
      .Field("workshopThumbnail", &PauseMenu::workshopThumbnail)
      .Field("workshopTitle", &PauseMenu::workshopTitle)
      .Field("workshopDescription", &PauseMenu::workshopDescription)
      .Field("noThumbnailImage", &PauseMenu::noThumbnailImage)
      .Field("workshopMissingThubnail", &PauseMenu::workshopMissingThubnail)
      .Field("workshopMissingDescription", &PauseMenu::workshopMissingDescription)
      .Field("workshopPublishSection", &PauseMenu::workshopPublishSection)
      .Method("ResumeClick", &PauseMenu::ResumeClick)
      .Method("LoadClick", &PauseMenu::LoadClick)
      .Method("RestartClick", &PauseMenu::RestartClick)
      .Method("OptionsClick", &PauseMenu::OptionsClick)
      .Method("ExitClick", &PauseMenu::ExitClick)
      .Method("ReloadLevelClick", &PauseMenu::ReloadLevelClick)
      .Method("WokshopTermsClick", &PauseMenu::WokshopTermsClick)
      .Method("WorkshopUploadClick", &PauseMenu::WorkshopUploadClick);
  // ConfirmMenu makes its four texts reachable as fields, so one screen type can carry different
  // questions. The four confirm screens that follow it register methods alone.
  RegisterScreen<ConfirmMenu>("ConfirmMenu")
      .Field("titleText", &ConfirmMenu::titleText)
      .Field("descriptionText", &ConfirmMenu::descriptionText)
      .Field("confirmText", &ConfirmMenu::confirmText)
      .Field("cancelText", &ConfirmMenu::cancelText)
      .Method("ConfirmClick", &ConfirmMenu::ConfirmClick)
      .Method("BackClick", &ConfirmMenu::BackClick);
  // The same two method names recur in the next three screens. Registration is per class, so
  // ConfirmClick on ConfirmQuitMenu and ConfirmClick on ConfirmResetMenu are separate entries, and
  // the screen a reference points at decides which one is meant.
  RegisterScreen<OptionsMenuConfirmRestart>("OptionsMenuConfirmRestart")
      .Method("ConfirmClick", &OptionsMenuConfirmRestart::ConfirmClick)
      .Method("BackClick", &OptionsMenuConfirmRestart::BackClick);
  RegisterScreen<ConfirmExitMenu>("ConfirmExitMenu")
      .Method("ConfirmClick", &ConfirmExitMenu::ConfirmClick)
      .Method("BackClick", &ConfirmExitMenu::BackClick);
  RegisterScreen<ConfirmQuitMenu>("ConfirmQuitMenu")
      .Method("ConfirmClick", &ConfirmQuitMenu::ConfirmClick)
      .Method("BackClick", &ConfirmQuitMenu::BackClick);
  RegisterScreen<ConfirmResetMenu>("ConfirmResetMenu")
      .Method("ConfirmClick", &ConfirmResetMenu::ConfirmClick)
      .Method("BackClick", &ConfirmResetMenu::BackClick);
  // checkpointButton and restartButton correspond to names that read restartCheckpointButton and
  // restartLevelButton in PauseMenu. Field data therefore cannot be carried from one pause screen
  // to the other by name, although five of the method names agree.
  RegisterScreen<MultiplayerPauseMenu>("MultiplayerPauseMenu")
      .Field("ExitText", &MultiplayerPauseMenu::ExitText)
      .Field("m_MenuOptions", &MultiplayerPauseMenu::m_MenuOptions)
      .Field("checkpointButton", &MultiplayerPauseMenu::checkpointButton)
      .Field("restartButton", &MultiplayerPauseMenu::restartButton)
      .Field("spacerButton", &MultiplayerPauseMenu::spacerButton)
      .Field("inviteButton", &MultiplayerPauseMenu::inviteButton)
      .Method("ResumeClick", &MultiplayerPauseMenu::ResumeClick)
      .Method("InviteClick", &MultiplayerPauseMenu::InviteClick)
      .Method("LoadClick", &MultiplayerPauseMenu::LoadClick)
      .Method("RestartClick", &MultiplayerPauseMenu::RestartClick)
      .Method("OptionsClick", &MultiplayerPauseMenu::OptionsClick)
      .Method("ExitClick", &MultiplayerPauseMenu::ExitClick)
      .Method("OnBack", &MultiplayerPauseMenu::OnBack);
  RegisterRosterTypes();
  reg.Register<SubtitleManager>("SubtitleManager")
      .Field("subtitleText", &SubtitleManager::subtitleText)
      .Field("instructionText", &SubtitleManager::instructionText)
      .Field("progressText", &SubtitleManager::progressText)
      .Field("progressRing", &SubtitleManager::progressRing)
      .Field("recordingLight", &SubtitleManager::recordingLight);
  reg.Register<VideoRepository>("VideoRepository");
  // The repository type above has no fields, so the registered data sits on the items. showMouse
  // and showController are independent entries, which lets data set one without touching the
  // other.
  reg.Register<VideoRepositoryItem>("VideoRepositoryItem")
      .Field("level", &VideoRepositoryItem::level)
      .Field("checkpoint", &VideoRepositoryItem::checkpoint)
      .Field("title", &VideoRepositoryItem::title)
      .Field("showMouse", &VideoRepositoryItem::showMouse)
      .Field("showController", &VideoRepositoryItem::showController)
      .Method("LocalizeTitle", &VideoRepositoryItem::LocalizeTitle);
  // Field wants a pointer to a member of the registered class, and a field taken over from a base
  // class has the base's pointer type, so these four go through Member. The screen has to be named
  // again as the template argument because T appears just in the return type and cannot be
  // deduced.
  RegisterScreen<MultiplayerErrorMenu>("MultiplayerErrorMenu")
      .Field("titleText", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::titleText))
      .Field("descriptionText", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::descriptionText))
      .Field("backText", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::backText))
      .Field("backButton", Member<MultiplayerErrorMenu>(&MultiplayerErrorMenu::backButton));
  // onClicked is registered as a field, so what follows a click can come from data. The Method
  // entries of the screens provide the names that such data can point at.
  RegisterSelectable<MenuButton>("MenuButton")
      .Field("listViewMode", Member<MenuButton>(&MenuButton::listViewMode))
      .Field("onClicked", Member<MenuButton>(&MenuButton::onClicked))
      .Field("label", Member<MenuButton>(&MenuButton::label));
  RegisterPicker<MenuSelector>("MenuSelector");
  // onToggle and offToggle are declared in MenuToggle itself, so Member hands them through
  // unchanged. They follow the eight entries that RegisterPicker has already made.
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
  // fillRect is a property for the same reason as targetGraphic, with lambdas translating between
  // a Ref and the accessors. MenuSlider is a concrete type in this call, so Property needs no
  // template keyword in front of it as it does in RegisterSelectable.
  RegisterSelectable<MenuSlider>("MenuSlider")
      .Property<engine::Ref<engine::RectTransform>>(
          "fillRect", [](const MenuSlider& s) { return engine::Ref<engine::RectTransform>(s.FillRect()); },
          [](MenuSlider& s, const engine::Ref<engine::RectTransform>& r) { s.SetFillRect(r.Get()); });
  reg.Register<TweenkitGraphic>("TweenkitGraphic");
  // Made by the widgets at run time; named so that a scene saved with one loads again.
  reg.Register<FocusFrame>("FocusFrame")
      .Property("color", &engine::Graphic::GetColor, &engine::Graphic::SetColor)
      .Field("thickness", &FocusFrame::thickness);
  RegisterListTypes();
  RegisterCustomizationScreens();
  RegisterMultiplayerScreens();
  // groupCount and itemsPerGroup go through accessors, so setting them runs code of
  // AutoNavigation, while fixedItemsPerGroup is written straight into its member. direction has
  // named values as highlightMode does. selectLastFocused carries the name of the screens' setting
  // but is a separate field of this component, so turning one off leaves the other on.
  reg.Register<AutoNavigation>("AutoNavigation")
      .Field("direction", &AutoNavigation::direction, {"Horizontal", "Vertical"})
      .Field("defaultItem", &AutoNavigation::defaultItem)
      .Field("selectLastFocused", &AutoNavigation::selectLastFocused)
      .Property("groupCount", &AutoNavigation::GroupCount, &AutoNavigation::SetGroupCount)
      .Property("itemsPerGroup", &AutoNavigation::ItemsPerGroup, &AutoNavigation::SetItemsPerGroup)
      .Field("fixedItemsPerGroup", &AutoNavigation::fixedItemsPerGroup)
      .Field("ignoreObjects", &AutoNavigation::ignoreObjects);
}
