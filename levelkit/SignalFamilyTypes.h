#pragma once
// Registers the zones, contact sensors and pressure plates, the limit, checkpoint, cheat and
// script nodes, the older family's sensors, listeners, door and elevator servos, the retired
// proportional servos and Pushing for scene files; RegisterLevelKitTypes calls it.
namespace FloppetAPI {

void RegisterSignalFamilyTypes();

}  // namespace FloppetAPI
