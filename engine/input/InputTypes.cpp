/*
 * Describes the touch stick and touch button to the type registry, field by field, and gives the
 * fields that hold a choice a list of names to go with it. Both types share the anchor and unit
 * lists, so a change to one of those reaches both.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/TouchStick.h"
#include "engine/scene/Reflection.h"

namespace engine {

namespace {

const std::vector<std::string> kAnchors = {"TopLeft",    "TopCenter",    "TopRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "BottomLeft", "BottomCenter", "BottomRight"};
const std::vector<std::string> kUnits = {"Percent", "Pixels"};
const std::vector<std::string> kSticks = {"Left", "Right"};

// Starts at None, so a name's position equals the control's numeric value: "Action 1" stands at
// 11. Skipping an entry would shift the names after it.
std::vector<std::string> ControlNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kInputControlCount; ++i)
    names.emplace_back(ControlName(static_cast<InputControlType>(i)));
  return names;
}

}  // namespace

void RegisterInputTypes() {
  TypeRegistry& reg = TypeRegistry::Instance();
  reg.Register<TouchStick>("engine::TouchStick")
      .Field("anchor", &TouchStick::anchor, kAnchors)
      .Field("offsetUnitType", &TouchStick::offsetUnitType, kUnits)
      .Field("offset", &TouchStick::offset)
      .Field("sizeUnitType", &TouchStick::sizeUnitType, kUnits)
      .Field("knobRange", &TouchStick::knobRange)
      .Field("ringSize", &TouchStick::ringSize)
      .Field("knobSize", &TouchStick::knobSize)
      .Field("snapToInitialTouch", &TouchStick::snapToInitialTouch)
      .Field("resetWhenDone", &TouchStick::resetWhenDone)
      .Field("resetDuration", &TouchStick::resetDuration)
      .Field("lowerDeadZone", &TouchStick::lowerDeadZone)
      .Field("upperDeadZone", &TouchStick::upperDeadZone)
      .Field("consumeTouch", &TouchStick::consumeTouch)
      .Field("target", &TouchStick::target, kSticks);
  // The names are given as strings apart from the members, so renaming a member leaves its
  // registered name as it was. The target list holds stick directions and triggers as well as
  // buttons.
  reg.Register<TouchButton>("engine::TouchButton")
      .Field("anchor", &TouchButton::anchor, kAnchors)
      .Field("offsetUnitType", &TouchButton::offsetUnitType, kUnits)
      .Field("offset", &TouchButton::offset)
      .Field("sizeUnitType", &TouchButton::sizeUnitType, kUnits)
      .Field("buttonSize", &TouchButton::buttonSize)
      .Field("consumeTouch", &TouchButton::consumeTouch)
      .Field("target", &TouchButton::target, ControlNames());
}

}  // namespace engine
