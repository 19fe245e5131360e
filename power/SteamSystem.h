#pragma once
// Steam networks: vessels (SteamNode) with openings (SteamPort). A network is every vessel
// reachable through joined ports; its pressure is the sum of what its unjoined ports put in, and
// it is open when any unjoined port opens it to the air. Nothing here is replicated: every peer
// recomputes the networks from the node graph and the pipe positions. Main thread only.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

class SteamPort;

/// A vessel: the ports on its object and below it, adopted when it activates.
class SteamNode : public engine::Component {
 public:
  std::vector<engine::Ref<SteamPort>> ports;

  bool Lists(const SteamPort& port) const;
  /// Lists `port` (setting its node) unless it is listed already; true when it was added.
  bool Adopt(SteamPort& port);
  void OnActivated() override;
};

/// An opening of a vessel. The four properties say how the flood fill treats it.
class SteamPort : public FloppetAPI::Node {
 public:
  engine::Ref<SteamNode> GetNode() const { return node_; }
  void SetNode(engine::Ref<SteamNode> n) { node_ = n; }

  /// The port of another vessel this one is joined to, or null.
  virtual SteamPort* ConnectedPort() const { return nullptr; }
  /// Whether this port, unjoined, opens its network to the air.
  virtual bool IsOpen() const { return false; }
  /// Pressure this port adds while unjoined.
  virtual float OwnPressure() const { return 0.0f; }
  /// The network's result.
  virtual void ApplySystemState(bool /*isOpenSystem*/, float /*pressure*/) {}

  /// Joins its node's list (when it has a node) and recalculates that network.
  void OnActivated() override;

 private:
  engine::Ref<SteamNode> node_;
};

class SteamSystem {
 public:
  struct Result {
    bool open = false;
    float pressure = 0.0f;
    int nodes = 0;
    /// Asked for while another recalculation was applying its result: it runs right after that
    /// one, and this result is empty.
    bool deferred = false;
  };
  /// Flood fill from `start`: sums and gives every port of the network the result. Each walk
  /// has its own lists, and a recalculation asked for while a result is being applied (a
  /// consumer's output running a source or a valve through the signal graph) waits until that
  /// one is done, so neither disturbs the other and the latest state wins.
  static Result Recalculate(SteamNode* start);

 private:
  static Result Walk(SteamNode& start);
};
