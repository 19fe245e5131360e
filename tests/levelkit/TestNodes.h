#pragma once
// Small nodes for the graph and scheduler tests: a probe that records when it runs and can act
// inside its Process, and a two-level class hierarchy for socket discovery.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"
#include "levelkit/Node.h"
#include "levelkit/SignalManager.h"

namespace levelkit_test {

/// Runs `onProcess` (when set) and records its name in `log` at every Process.
class Probe : public FloppetAPI::Node {
 public:
  FloppetAPI::NodeInput in;
  FloppetAPI::NodeOutput out;
  std::vector<std::string>* log = nullptr;
  std::function<void(Probe&)> onProcess;
  int runs = 0;
  bool sawSkipTransitions = false;
  void Process() override {
    ++runs;
    sawSkipTransitions = FloppetAPI::SignalManager::skipTransitions;
    if (log) log->push_back(GetObject().Name());
    if (onProcess) onProcess(*this);
  }
};

class BaseNode : public FloppetAPI::Node {
 public:
  FloppetAPI::NodeInput baseIn;
  FloppetAPI::NodeOutput baseOut;
};

class DerivedNode : public BaseNode {
 public:
  FloppetAPI::NodeOutput ownOut;
  FloppetAPI::NodeInput ownIn1;
  float setting = 0;
  FloppetAPI::NodeInput ownIn2;
  std::vector<FloppetAPI::NodeInput> listed;  // lists are not discovered
};

/// Not registered: has no sockets.
class UnregisteredNode : public FloppetAPI::Node {
 public:
  FloppetAPI::NodeInput in;
};

inline void RegisterTestNodes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<Probe>("Test::Probe").Base<FloppetAPI::Node>().Field("in", &Probe::in).Field("out", &Probe::out);
  r.Register<BaseNode>("Test::BaseNode").Base<FloppetAPI::Node>().Field("baseIn", &BaseNode::baseIn).Field("baseOut", &BaseNode::baseOut);
  r.Register<DerivedNode>("Test::DerivedNode")
      .Base<BaseNode>()
      .Field("ownOut", &DerivedNode::ownOut)
      .Field("ownIn1", &DerivedNode::ownIn1)
      .Field("setting", &DerivedNode::setting)
      .Field("ownIn2", &DerivedNode::ownIn2)
      .Field("listed", &DerivedNode::listed);
}

}  // namespace levelkit_test
