#pragma once
// The scene's catalogue of the five wire connection sounds. The last one activated is the one
// the plugs use; without one the plugs are silent. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;

class CircuitSounds : public engine::Component {
 public:
  engine::Ref<Sound2> plugWireNoCurrent, plugWireCurrent, unplugWireNoCurrent, uplugWireCurrent,
      plugWireShortCircuit;

  /// The active catalogue, or null (also once it is destroyed).
  static CircuitSounds* Instance();

  static void PlugWireNoCurrent(const engine::Vector3& pos);
  static void PlugWireCurrent(const engine::Vector3& pos);
  static void UnplugWireNoCurrent(const engine::Vector3& pos);
  static void UplugWireCurrent(const engine::Vector3& pos);
  static void PlugWireShortCircuit(const engine::Vector3& pos);

  void OnActivated() override;
};
