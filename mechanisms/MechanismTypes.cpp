#include "mechanisms/MechanismTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"
#include "levelkit/SignalTweens.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/ConveyorBelt.h"
#include "mechanisms/Rail.h"
#include "mechanisms/RailSnap.h"
#include "mechanisms/RailTrack.h"

namespace FloppetAPI {

namespace {

// The belt settings live in the component's ConveyorLoop; both conveyor types load them through
// the same accessors.
template <typename T, typename M>
void LoopSetting(engine::TypeBuilder<T>& b, const char* name, M ConveyorLoop::*member) {
  b.template Property<M>(
      name, [member](const T& t) -> M { return t.loop.*member; }, [member](T& t, const M& v) { t.loop.*member = v; });
}

template <typename T>
void RegisterLoop(engine::TypeBuilder<T>& b) {
  LoopSetting(b, "forward", &ConveyorLoop::forward);
  LoopSetting(b, "right", &ConveyorLoop::right);
  LoopSetting(b, "itemPrefab", &ConveyorLoop::itemPrefab);
  LoopSetting(b, "segmentCount", &ConveyorLoop::segmentCount);
  LoopSetting(b, "length", &ConveyorLoop::length);
  LoopSetting(b, "radius", &ConveyorLoop::radius);
  LoopSetting(b, "speed", &ConveyorLoop::speed);
}

}  // namespace

void RegisterMechanismTypes() {
  auto& r = engine::TypeRegistry::Instance();
  auto conveyor = r.Register<Conveyor>("FloppetAPI::Conveyor");
  conveyor.Base<Node>().Field("input", &Conveyor::input);
  RegisterLoop(conveyor);
  auto belt = r.Register<ConveyorBelt>("ConveyorBelt");
  belt.Base<SignalTweenBase>().Field("power", &ConveyorBelt::power);
  RegisterLoop(belt);

  r.Register<RailEnd>("RailEnd").Field("rail", &RailEnd::rail).Field("connectedTo", &RailEnd::connectedTo);
  r.Register<Rail>("Rail")
      .Field("start", &Rail::start)
      .Field("end", &Rail::end)
      .Field("first", &Rail::first)
      .Field("hide", &Rail::hide)
      .Field("points", &Rail::points)
      .Field("precision", &Rail::precision);
  r.Register<RailSnapParameters>("RailSnapParameters")
      .Field("maxSpeed", &RailSnapParameters::maxSpeed)
      .Field("accelerationTime", &RailSnapParameters::accelerationTime)
      .Field("decelerationTime", &RailSnapParameters::decelerationTime)
      .Field("posSpringX", &RailSnapParameters::posSpringX)
      .Field("posDampX", &RailSnapParameters::posDampX)
      .Field("posSpringY", &RailSnapParameters::posSpringY)
      .Field("posDampY", &RailSnapParameters::posDampY);
  r.Register<RailSnap>("FloppetAPI::RailSnap")
      .Base<Node>()
      .Field("input", &RailSnap::input)
      .Field("maxSpeed", &RailSnap::maxSpeed)
      .Field("parameters", &RailSnap::parameters)
      .Field("showDebug", &RailSnap::showDebug);
  r.Register<RailJunction>("FloppetAPI::RailJunction")
      .Base<Node>()
      .Field("showDebug", &RailJunction::showDebug)
      .Field("select", &RailJunction::select)
      .Field("forkA", &RailJunction::forkA)
      .Field("forkB", &RailJunction::forkB)
      .Field("junctionLock", &RailJunction::junctionLock)
      .Field("trackA", &RailJunction::trackA)
      .Field("trackB", &RailJunction::trackB);
  r.Register<RailTrack>("RailTrack")
      .Field("m_mineCart", &RailTrack::m_mineCart)
      .Field("m_derailedTime", &RailTrack::m_derailedTime)
      .Field("m_minimumContacts", &RailTrack::m_minimumContacts)
      .Field("m_centralRail", &RailTrack::m_centralRail);
}

}  // namespace FloppetAPI
