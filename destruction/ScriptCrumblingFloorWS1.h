#pragma once
// The crumbling slab of the level scripts (see CrumblingSlab): slower to wear, quicker to heal,
// harder to break, silent, and a node of the level's graph whose outputs tell which joint a
// break took (1 from that break on); a slab that falls from wear sets neither. Its activation is
// the slab's, so the node stays out of the graph's list of active nodes and the graph's reset
// never reaches its outputs: the slab's own restart sets them back to 0, so a restarted level
// does not report joints that are whole again.
#include "destruction/CrumblingSlab.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

class ScriptCrumblingFloorWS1 : public CrumblingSlab<FloppetAPI::Node> {
 public:
  ScriptCrumblingFloorWS1();

  FloppetAPI::NodeOutput leftJointBroken;
  FloppetAPI::NodeOutput rightJointBroken;

  void ResetState(int checkpoint) override;

 protected:
  void BrokeJoint(bool left) override;
};

/// The signal-graph name of the same slab; levels use either.
class SignalScriptCrumblingFloorWS1 : public ScriptCrumblingFloorWS1 {};
