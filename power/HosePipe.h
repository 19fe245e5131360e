#pragma once
// A hose: a physical rope between two hose connectors, laid and held exactly as a wire is (the
// rope leaves each connector straight back along its axis and is fixed to its body; the
// connector and the two bones next to it are what a player grabs), but no circuit element.
// Main thread only.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "mechanisms/Rope.h"

class HoseConnector;

class HosePipe : public Rope {
 public:
  engine::Ref<HoseConnector> StartPlug() const { return startPlug_; }
  void SetStartPlug(engine::Ref<HoseConnector> c) { startPlug_ = c; }
  engine::Ref<HoseConnector> EndPlug() const { return endPlug_; }
  void SetEndPlug(engine::Ref<HoseConnector> c) { endPlug_ = c; }

  void OnActivated() override;
  std::vector<engine::Vector3> GetHandlePositions() override;

 private:
  engine::Ref<HoseConnector> startPlug_, endPlug_;
};
