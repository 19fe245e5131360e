/*
 * Lists the credits' components in the type registry, each under a fixed name with the fields,
 * properties and methods that can be reached by name. Those strings are what scene data refers to,
 * so changing one here without the data breaks the link. A member left out, such as a timer or a
 * pool, is not offered to scenes.
 */
#include "levels/CreditsTypes.h"

#include <string>

#include "audio/Sound2.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"
#include "levels/CreditsBlockBucket.h"
#include "levels/CreditsBlock.h"
#include "levels/CreditsExperience.h"
#include "levels/CreditsFadeOutAndEnd.h"
#include "levels/CreditsGround.h"
#include "levels/CreditsLetter.h"
#include "levels/CreditsMenu.h"
#include "levels/CreditsText.h"

namespace FloppetAPI {

void RegisterCreditsTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // `character` is a property because its two forms differ: text outside, a code point inside.
  // Setting "é" stores U+00E9, and reading gives "é" again.
  reg.Register<CreditsLetter>("FloppetAPI::CreditsLetter")
      .Field("width", &CreditsLetter::width)
      .Property("character", &CreditsLetter::Character, &CreditsLetter::SetCharacter);
  reg.Register<CreditsText>("FloppetAPI::CreditsText").Field("blockPrefab", &CreditsText::blockPrefab);
  reg.Register<CreditsBlock>("FloppetAPI::CreditsBlock")
      .Field("space", &CreditsBlock::space)
      .Field("lineHeight", &CreditsBlock::lineHeight);
  reg.Register<CreditsGround>("FloppetAPI::CreditsGround")
      .Field("left", &CreditsGround::left)
      .Field("right", &CreditsGround::right)
      .Field("doorReleaseSample", &CreditsGround::doorReleaseSample);
  reg.Register<CreditsGroundLeaf>("FloppetAPI::CreditsGroundLeaf").Field("ground", &CreditsGroundLeaf::ground);
  // Registered by name alone: its state, timer and callback belong to a running fade and are set
  // in code.
  reg.Register<CreditsFadeOutAndEnd>("FloppetAPI::CreditsFadeOutAndEnd");
  // ContentHash is unsigned but passes through the registry as an int. The casts keep its bits:
  // 4294967295 goes out as -1 and comes back as 4294967295.
  reg.Register<CreditsExperience>("FloppetAPI::CreditsExperience")
      .Field("startupDoor", &CreditsExperience::startupDoor)
      .Field("ground", &CreditsExperience::ground)
      .Field("ctext", &CreditsExperience::ctext)
      .Field("blockSpacing", &CreditsExperience::blockSpacing)
      .Field("showAhead", &CreditsExperience::showAhead)
      .Field("showBehind", &CreditsExperience::showBehind)
      .Field("spawnAbove", &CreditsExperience::spawnAbove)
      .Field("ActiveContent", &CreditsExperience::ActiveContent)
      .Property<int>(
          "ContentHash", [](const CreditsExperience& e) { return static_cast<int>(e.ContentHash); },
          [](CreditsExperience& e, const int& v) { e.ContentHash = static_cast<uint32_t>(v); });
  // The two fields are inherited, so their member pointers have the base class's type; the casts
  // make them pointers into CreditsMenu. Of the resume methods only ResumeClick is registered, so
  // a call by name passes its CanInvoke test.
  reg.Register<CreditsMenu>("FloppetAPI::CreditsMenu")
      .Field("defaultElement", static_cast<engine::Ref<engine::Object> CreditsMenu::*>(&CreditsMenu::defaultElement))
      .Field("selectLastFocused", static_cast<bool CreditsMenu::*>(&CreditsMenu::selectLastFocused))
      .Method("ResumeClick", &CreditsMenu::ResumeClick)
      .Method("ExitClick", &CreditsMenu::ExitClick);
}

}  // namespace FloppetAPI
