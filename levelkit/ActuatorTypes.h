#pragma once
// Registers the kit's doors, effect and lerp nodes, tweens, setters, angle controls and the
// gearbox for scene files; RegisterLevelKitTypes calls it.
namespace FloppetAPI {

void RegisterActuatorTypes();

}  // namespace FloppetAPI
