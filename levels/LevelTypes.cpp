/*
 * Enters the level components in the engine's type registry under fixed names, with the fields and
 * methods to be reached by name. Tutorial blocks go through RegisterBlock, which adds the settings
 * shared through TutorialBlock and returns the builder, so that a block's own fields can be
 * chained on. The other types are registered directly, and two further functions called at the end
 * add their own groups. The strings are independent of the C++ identifiers: renaming a member
 * leaves its registered name as it was, and a new field stays unregistered until it is added.
 */
#include "levels/LevelTypes.h"

#include <string>

#include "audio/Sound2.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Reflection.h"
#include "levels/BendTutorial.h"
#include "levels/CreditsTypes.h"
#include "levels/FeetPushTutorial.h"
#include "levels/GrabTutorial.h"
#include "levels/Hint.h"
#include "levels/HintRemote.h"
#include "levels/HintText.h"
#include "levels/LookTutorial.h"
#include "levels/NarrativeBlock.h"
#include "levels/TutorialBlock.h"
#include "levels/RemoteTutorial.h"
#include "levels/RockTutorial.h"
#include "levels/TutorialRepository.h"
#include "levels/TutorialRemote.h"
#include "levels/TutorialScreen.h"
#include "levels/WallBreakTutorial.h"
#include "levels/XmasTypes.h"
#include "multiplayer/NetBody.h"

namespace FloppetAPI {

namespace {
// A field declared in the block base, named as a member of the registered type.
template <typename T, typename M>
M T::*Member(M TutorialBlock::*m) {
  // Even written as &T::dismissTime, the pointer's type would name TutorialBlock as its class,
  // because the field is declared there. The cast is the standard conversion from a base's member
  // pointer to a derived class's, so T must derive from TutorialBlock; for T = TutorialBlock it
  // changes nothing.
  return static_cast<M T::*>(m);
}

template <typename T>
engine::TypeBuilder<T> RegisterBlock(const char* name) {
  // Node is named as the base, not TutorialBlock, and the shared settings are registered anew for
  // each T. A setting added to TutorialBlock therefore needs one line in this chain to be
  // registered for the blocks.
  return engine::TypeRegistry::Instance()
      .Register<T>(name)
      .template Base<Node>()
      .Field("dismissTime", Member<T>(&TutorialBlock::dismissTime))
      .Field("maxShowCount", Member<T>(&TutorialBlock::maxShowCount))
      .Field("maxDisplayTime", Member<T>(&TutorialBlock::maxDisplayTime))
      .Field("activateNonsenseTime", Member<T>(&TutorialBlock::activateNonsenseTime))
      .Field("activateEnterCount", Member<T>(&TutorialBlock::activateEnterCount))
      .Field("deactivateMeaningfulTime", Member<T>(&TutorialBlock::deactivateMeaningfulTime));
}
}  // namespace

void RegisterLevelTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The two repository types are registered without the "FloppetAPI::" prefix that the names below
  // carry.
  reg.Register<TutorialRepository>("TutorialRepository");
  reg.Register<TutorialRepositoryItem>("TutorialRepositoryItem")
      .Field("tutorialText", &TutorialRepositoryItem::tutorialText)
      .Field("controllerText", &TutorialRepositoryItem::controllerText)
      .Field("mobileText", &TutorialRepositoryItem::mobileText)
      .Field("term", &TutorialRepositoryItem::term)
      .Field("keyboardTerm", &TutorialRepositoryItem::keyboardTerm)
      .Field("mobileTerm", &TutorialRepositoryItem::mobileTerm)
      .Field("level", &TutorialRepositoryItem::level)
      .Field("checkpoint", &TutorialRepositoryItem::checkpoint)
      .Field("showInPause", &TutorialRepositoryItem::showInPause);
  RegisterBlock<TutorialBlock>("FloppetAPI::TutorialBlock");
  RegisterBlock<WalkTutorial>("FloppetAPI::WalkTutorial");
  RegisterBlock<LookTutorial>("FloppetAPI::LookTutorial").Field("successSignal", &LookTutorial::successSignal);
  RegisterBlock<GrabTutorial>("FloppetAPI::GrabTutorial").Field("successSignal", &GrabTutorial::successSignal);
  RegisterBlock<BendTutorial>("FloppetAPI::BendTutorial").Field("bendableParent", &BendTutorial::bendableParent);
  RegisterBlock<RockTutorial>("FloppetAPI::RockTutorial")
      .Field("body", &RockTutorial::body)
      .Field("angleDistanceSuccess", &RockTutorial::angleDistanceSuccess);
  RegisterBlock<FeetPushTutorial>("FloppetAPI::FeetPushTutorial")
      .Field("platform", &FeetPushTutorial::platform)
      .Field("platformDistanceSuccess", &FeetPushTutorial::platformDistanceSuccess);
  RegisterBlock<WallBreakTutorial>("FloppetAPI::WallBreakTutorial").Field("wall", &WallBreakTutorial::wall);
  RegisterBlock<RemoteTutorial>("FloppetAPI::RemoteTutorial").Field("screen", &RemoteTutorial::screen);
  reg.Register<TutorialScreen>("FloppetAPI::TutorialScreen")
      .Field("videoName", &TutorialScreen::videoName)
      .Field("width", &TutorialScreen::width)
      .Field("onSound", &TutorialScreen::onSound)
      .Field("offSound", &TutorialScreen::offSound)
      .Method("Show", &TutorialScreen::Show)
      .Method("Hide", &TutorialScreen::Hide);
  RegisterBlock<ZoneTransitionTutorial>("FloppetAPI::ZoneTransitionTutorial")
      .Field("maxTimeToTarget", &ZoneTransitionTutorial::maxTimeToTarget);
  reg.Register<ZoneTransitionTarget>("FloppetAPI::ZoneTransitionTarget")
      .Field("tutorial", &ZoneTransitionTarget::tutorial);
  // The registered method "Play" is bound to Trigger, not to NarrativeBlock::Play, which returns
  // whether the narration started. Run state such as wasPlayed is left out.
  reg.Register<NarrativeBlock>("FloppetAPI::NarrativeBlock")
      .Field("showTime", &NarrativeBlock::showTime)
      .Field("triggerDelay", &NarrativeBlock::triggerDelay)
      .Field("subtitle", &NarrativeBlock::subtitle)
      .Property<std::string>(
          "voiceover", [](const NarrativeBlock& b) { return b.voiceover ? b.voiceover->AssetName() : std::string(); },
          [](NarrativeBlock& b, const std::string& name) {
            // The block holds a clip, but the property carries its asset name. The getter gives an
            // empty string when there is no clip, and an empty string becomes null here without a
            // load, so a block with no voiceover keeps none when its value is read and set again.
            b.voiceover = name.empty() ? nullptr : engine::AudioClip::Load(name);
          })
      .Method("Play", &NarrativeBlock::Trigger)
      .Method("Localize", &NarrativeBlock::Localize);
  // The remote may be left empty: Hint::OnBuilt then looks for a body among the children, and
  // keeps one that is already set. wasActivated is not registered, as it belongs to the run.
  reg.Register<Hint>("FloppetAPI::Hint").Field("delay", &Hint::delay).Field("remote", &Hint::remote).Field("disabled", &Hint::disabled);
  reg.Register<HintTriggerOn>("FloppetAPI::HintTriggerOn")
      .Field("hint", &HintTriggerOn::hint)
      .Field("acceptedCollider", &HintTriggerOn::acceptedCollider);
  reg.Register<HintTriggerOff>("FloppetAPI::HintTriggerOff")
      .Field("hint", &HintTriggerOff::hint)
      .Field("acceptedCollider", &HintTriggerOff::acceptedCollider)
      .Field("requireEnter", &HintTriggerOff::requireEnter);
  reg.Register<TutorialRemote>("FloppetAPI::TutorialRemote")
      .Field("screen", &TutorialRemote::screen)
      .Field("sameTutorials", &TutorialRemote::sameTutorials);
  reg.Register<HintRemote>("FloppetAPI::HintRemote").Field("screen", &HintRemote::screen);
  // The folding's phase, speed and flags are not registered, so a panel starts from their
  // defaults, phase 0 and no transition, until Show runs.
  reg.Register<HintText>("FloppetAPI::HintText")
      .Field("onSound", &HintText::onSound)
      .Field("offSound", &HintText::offSound)
      .Method("Show", &HintText::Show)
      .Method("Hide", &HintText::Hide);
  reg.Register<NarrativeForceTrigger>("FloppetAPI::NarrativeForceTrigger")
      .Field("narrative", &NarrativeForceTrigger::narrative);
  RegisterCreditsTypes();
  RegisterXmasTypes();
}

}  // namespace FloppetAPI
