#pragma once
// Rails for the rail tests: polylines on their own objects with a RailEnd child at each end.
#include <initializer_list>
#include <string>
#include <vector>

#include "mechanisms/Rail.h"
#include "tests/mechanisms/MechanismFixture.h"

namespace mechanisms_test {

class RailFixture : public MechanismFixture {
 protected:
  void TearDown() override {
    FloppetAPI::Rail::all.clear();
    MechanismFixture::TearDown();
  }
  /// An active rail through `points` (local to an object at `at`), with both end markers.
  FloppetAPI::Rail& MakeRail(const std::string& name, std::vector<engine::Vector3> points,
                             const engine::Vector3& at = engine::Vector3::zero(), bool withEnds = true) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    auto& rail = o.AddComponent<FloppetAPI::Rail>();
    rail.points = std::move(points);
    if (withEnds) {
      for (auto* slot : {&rail.start, &rail.end}) {
        auto& e = engine.CreateObject(name + (slot == &rail.start ? ".start" : ".end"), &o).AddComponent<FloppetAPI::RailEnd>();
        e.rail = &rail;
        *slot = &e;
      }
    }
    o.SetActive(true);
    return rail;
  }
  /// `from` continues at `to` (one way).
  static void Link(FloppetAPI::RailEnd* from, FloppetAPI::RailEnd* to) { from->connectedTo = to; }
};

}  // namespace mechanisms_test
