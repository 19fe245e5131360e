// The mechanism trace a scripted run writes: a pendulum is recorded as its turn from the start
// rotation, in degrees about its own axis, whichever axis that is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/floppet/ScriptedRun.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "levelkit/PhysicsHelpers.h"

namespace {

/// The value fields of the trace's last line of `kind` (after kind, step, frame and newest).
std::vector<std::string> LastValues(const std::string& text, const std::string& kind) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() > 4 && w[0] == kind) found.assign(w.begin() + 4, w.end() - 1);
  }
  return found;
}

TEST(MechanismTraceTest, APendulumIsRecordedAsItsTurnAboutItsOwnAxis) {
  struct Case {
    const char* name;
    engine::Vector3 axis;
    float degrees;
  };
  for (const Case& c : {Case{"about x", {1, 0, 0}, 30}, Case{"about y", {0, 1, 0}, 30}, Case{"about z", {0, 0, 1}, -45},
                        Case{"about a slanted axis", engine::Vector3(0, 1, 1).Normalized(), 20}}) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    engine::Object& swing = engine.CreateObject("Swing");
    auto& pendulum = swing.AddComponent<FloppetAPI::Pendulum>();
    pendulum.axis = c.axis;
    swing.GetTransform().SetRotation(engine::Quaternion::AngleAxis(c.degrees, c.axis));
    auto& trace = engine.CreateObject("Trace").AddComponent<MechanismTrace>();
    engine.Frame();
    engine.Step();
    const std::vector<std::string> values = LastValues(trace.Text(), "pendulum");
    ASSERT_EQ(values.size(), 1u) << trace.Text();
    EXPECT_NEAR(std::stod(values[0]), c.degrees, 1e-3) << trace.Text();
  }
}

}  // namespace
