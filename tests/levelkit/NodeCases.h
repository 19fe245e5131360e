#pragma once
// Table-driven node cases: a node type with settings given as scene-file fields, then steps that
// set inputs (and run Process, as the scheduler would), advance frames and physics steps through
// the node's own hooks, or reset it, and check outputs after each step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/IReset.h"
#include "levelkit/Node.h"
#include "tests/levelkit/LevelKitFixture.h"

namespace levelkit_test {

struct CaseStep {
  std::vector<std::pair<std::string, float>> set;     ///< inputs by name; Process runs after
  std::vector<std::pair<std::string, float>> expect;  ///< outputs by name
  int frames = 0;                                     ///< FrameTick calls after Process
  int steps = 0;                                      ///< PhysicsTick calls after Process
  bool reset = false;                                 ///< IReset::ResetState(0) instead of Process
  bool process = true;
};

struct NodeCase {
  const char* what;
  const char* type;
  std::string fields;  ///< JSON object of settings
  std::vector<CaseStep> steps;
};

inline FloppetAPI::NodeInput* FindInput(FloppetAPI::Node& n, const std::string& name) {
  for (FloppetAPI::NodeSocket* s : n.ListAllSockets())
    if (auto* in = dynamic_cast<FloppetAPI::NodeInput*>(s); in && in->name == name) return in;
  return nullptr;
}

inline void ExpectValue(float expected, float actual, const std::string& where) {
  if (std::isinf(expected)) EXPECT_EQ(expected, actual) << where;
  else EXPECT_NEAR(expected, actual, 1e-5f) << where;
}

/// Loads one node of the case's type and settings, active, and runs its steps.
inline void RunCase(const NodeCase& c) {
  SCOPED_TRACE(c.what);
  std::string scene = std::string(R"({"objects": [{"name": "N", "components": [{"type": ")") + c.type + R"(", "fields": )" + c.fields + "}]}]}";
  auto roots = engine::SceneFile::Load(scene, "case.json");
  ASSERT_EQ(roots.size(), 1u);
  auto* node = roots[0]->GetComponent<FloppetAPI::Node>();
  ASSERT_NE(node, nullptr);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const CaseStep& s = c.steps[i];
    std::string where = std::string(c.what) + ", step " + std::to_string(i);
    for (auto& [name, v] : s.set) {
      FloppetAPI::NodeInput* in = FindInput(*node, name);
      ASSERT_NE(in, nullptr) << where << ": no input " << name;
      in->value = v;
    }
    if (s.reset) {
      auto* r = dynamic_cast<IReset*>(node);
      ASSERT_NE(r, nullptr) << where;
      r->ResetState(0);
    } else if (s.process) {
      node->Process();
    }
    for (int f = 0; f < s.frames; ++f) node->FrameTick();
    for (int p = 0; p < s.steps; ++p) node->PhysicsTick();
    for (auto& [name, v] : s.expect) {
      FloppetAPI::NodeOutput* out = node->GetOutput(name);
      ASSERT_NE(out, nullptr) << where << ": no output " << name;
      ExpectValue(v, out->value, where + ", " + name);
    }
  }
  engine::Engine::Instance().DestroyImmediate(*roots[0]);
}

}  // namespace levelkit_test
