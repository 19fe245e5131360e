/*
 * Builds the table through which scene files create the circuit, hose, lightning and spark
 * components and fill in their values by name. Each chain ties a C++ type to a string, may name a
 * base, and binds each key either straight to a member or to a getter and setter pair. Types that
 * serve as bases for others in this list are entered ahead of them, and the water, wind and steam
 * sets follow through their own functions. The strings are the contract with the scenes: a C++
 * member can be renamed freely, but a changed key no longer matches the data that uses it.
 */
#include "power/PowerTypes.h"

#include "audio/Sound2.h"
#include "engine/scene/Reflection.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/Node.h"
#include "power/CircuitConnector.h"
#include "power/CircuitSounds.h"
#include "power/Generator.h"
#include "power/Hose.h"
#include "power/HosePipe.h"
#include "power/LightningCollector.h"
#include "power/LightningRenderer.h"
#include "power/PowerOutlet.h"
#include "power/PowerPlug.h"
#include "power/PowerSocket.h"
#include "power/SparkEmitter.h"
#include "power/SparkPool.h"
#include "power/SteamTypes.h"
#include "power/VoltageLoad.h"
#include "power/Wire.h"
#include "power/WaterTypes.h"
#include "power/WindTypes.h"

// Node sockets are fields (socket discovery reads their addresses); every other setting goes
// through its setter.
void RegisterPowerTypes() {
  // Taken by reference because the entries must land in the shared registry; a copy would lose
  // them when this function returns.
  auto& r = engine::TypeRegistry::Instance();
  // Has no keys of its own, yet it needs an entry because PowerSocket and PowerPlug below name it
  // as their base.
  r.Register<CircuitConnector>("CircuitConnector");
  // Parent entry of Charger and ChargeableBattery. Its own base, Node, is not entered in this
  // function, so it has to be known from the level kit's registration beforehand.
  r.Register<PowerOutlet>("PowerOutlet")
      .Base<FloppetAPI::Node>()
      .Property("plus", &PowerOutlet::Plus, &PowerOutlet::SetPlus)
      .Property("minus", &PowerOutlet::Minus, &PowerOutlet::SetMinus)
      .Property("voltage", &PowerOutlet::Voltage, &PowerOutlet::SetVoltage)
      .Property("reverseR", &PowerOutlet::ReverseR, &PowerOutlet::SetReverseR)
      .Property("maxI", &PowerOutlet::MaxI, &PowerOutlet::SetMaxI)
      .Property("showDebug", &PowerOutlet::ShowDebug, &PowerOutlet::SetShowDebug);
  // The outlet's keys (plus, minus, voltage and so on) are left to the base entry. The three
  // fields are node sockets and have to stay directly bound members; turning one into a getter and
  // setter pair would hide its address from socket discovery.
  r.Register<Charger>("Charger")
      .Base<PowerOutlet>()
      .Field("ampers", &Charger::ampers)
      .Field("charging", &Charger::charging)
      .Field("charged", &Charger::charged)
      .Property("cutoffCurrent", &Charger::CutoffCurrent, &Charger::SetCutoffCurrent);
  // Adds four plain settings to the outlet's and no node socket, so nothing here is bound as a
  // field.
  r.Register<ChargeableBattery>("ChargeableBattery")
      .Base<PowerOutlet>()
      .Property("maxVoltage", &ChargeableBattery::MaxVoltage, &ChargeableBattery::SetMaxVoltage)
      .Property("chargePerStep", &ChargeableBattery::ChargePerStep, &ChargeableBattery::SetChargePerStep)
      .Property("currentThreshold", &ChargeableBattery::CurrentThreshold, &ChargeableBattery::SetCurrentThreshold)
      .Property("nextCharge", &ChargeableBattery::NextCharge, &ChargeableBattery::SetNextCharge);
  // Parent entry of the two loads that follow. Both circuit ends are references set through the
  // scene, and the load itself exposes no node socket; the derived types add those.
  r.Register<VoltageLoad>("VoltageLoad")
      .Base<FloppetAPI::Node>()
      .Property("minus", &VoltageLoad::Minus, &VoltageLoad::SetMinus)
      .Property("plus", &VoltageLoad::Plus, &VoltageLoad::SetPlus)
      .Property("resistance", &VoltageLoad::Resistance, &VoltageLoad::SetResistance)
      .Property("ignorePhase", &VoltageLoad::IgnorePhase, &VoltageLoad::SetIgnorePhase);
  // Differs from the plain load in the scene only by one node socket, so resistance, ends and
  // phase setting are not listed again.
  r.Register<VoltageToSignal>("VoltageToSignal").Base<VoltageLoad>().Field("output", &VoltageToSignal::output);
  // Here the voltage key is a node socket, whereas the same key on PowerOutlet is a setting that
  // goes through a setter. Keys belong to their type, so the two do not clash.
  r.Register<GetVoltage>("GetVoltage").Base<VoltageLoad>().Field("voltage", &GetVoltage::voltage);
  // radius and power shape the capture score: with radius 2 and power 2, a plug at distance 1
  // scores (1 - 1/2)^2 = 0.25. A radius of 0 or less makes the socket unreachable. The scene id is
  // not a key, because the socket reads it from its network identity on activation.
  r.Register<PowerSocket>("PowerSocket")
      .Base<CircuitConnector>()
      .Property("radius", &PowerSocket::Radius, &PowerSocket::SetRadius)
      .Property("power", &PowerSocket::Power, &PowerSocket::SetPower)
      .Property("springAlign", &PowerSocket::SpringAlign, &PowerSocket::SetSpringAlign)
      .Property("springSnap", &PowerSocket::SpringSnap, &PowerSocket::SetSpringSnap)
      .Property("showDebug", &PowerSocket::ShowDebug, &PowerSocket::SetShowDebug);
  // connectedSocket is the socket the plug starts in and goes back to on a reset, though the same
  // member tracks the current socket during play. The bar on a socket, the break countdown and the
  // remembered start socket are run-time state and get no key. Spellings such as breakTreshold and
  // dispacementTolerance are part of the keys and must match the scenes letter for letter. Without
  // a value from the scene the member initializers stand, for example spring 1000, damper 100 and
  // breakDelay 3.
  r.Register<PowerPlug>("PowerPlug")
      .Base<CircuitConnector>()
      .Property("alignmentTransform", &PowerPlug::AlignmentTransform, &PowerPlug::SetAlignmentTransform)
      .Property("ropeFixPoint", &PowerPlug::RopeFixPoint, &PowerPlug::SetRopeFixPoint)
      .Property("torque", &PowerPlug::Torque, &PowerPlug::SetTorque)
      .Property("spring", &PowerPlug::Spring, &PowerPlug::SetSpring)
      .Property("damper", &PowerPlug::Damper, &PowerPlug::SetDamper)
      .Property("connectedSocket", &PowerPlug::ConnectedSocket, &PowerPlug::SetConnectedSocket)
      .Property("breakDelay", &PowerPlug::BreakDelay, &PowerPlug::SetBreakDelay)
      .Property("breakTreshold", &PowerPlug::BreakTreshold, &PowerPlug::SetBreakTreshold)
      .Property("tensionDistance", &PowerPlug::TensionDistance, &PowerPlug::SetTensionDistance)
      .Property("dispacementTolerance", &PowerPlug::DispacementTolerance, &PowerPlug::SetDispacementTolerance)
      .Property("grablist", &PowerPlug::Grablist, &PowerPlug::SetGrablist)
      .Property("showDebug", &PowerPlug::ShowDebug, &PowerPlug::SetShowDebug);
  // Bound straight to public members, with no setter to run when a value is loaded. The key
  // uplugWireCurrent is spelled this way in the member too, and the two need not change together.
  r.Register<CircuitSounds>("CircuitSounds")
      .Field("plugWireNoCurrent", &CircuitSounds::plugWireNoCurrent)
      .Field("plugWireCurrent", &CircuitSounds::plugWireCurrent)
      .Field("unplugWireNoCurrent", &CircuitSounds::unplugWireNoCurrent)
      .Field("uplugWireCurrent", &CircuitSounds::uplugWireCurrent)
      .Field("plugWireShortCircuit", &CircuitSounds::plugWireShortCircuit);
  // Carries the same four capture and spring keys as PowerSocket but names no base and has no
  // showDebug, so a key added to one does not reach the other.
  r.Register<HoseSocket>("HoseSocket")
      .Property("radius", &HoseSocket::Radius, &HoseSocket::SetRadius)
      .Property("power", &HoseSocket::Power, &HoseSocket::SetPower)
      .Property("springAlign", &HoseSocket::SpringAlign, &HoseSocket::SetSpringAlign)
      .Property("springSnap", &HoseSocket::SpringSnap, &HoseSocket::SetSpringSnap);
  // Repeats PowerPlug's keys apart from showDebug, including their spellings, but binds them to
  // its own accessors. The two lists share nothing, so a new plug setting has to be added in both
  // places if hoses are to have it.
  r.Register<HoseConnector>("HoseConnector")
      .Property("alignmentTransform", &HoseConnector::AlignmentTransform, &HoseConnector::SetAlignmentTransform)
      .Property("ropeFixPoint", &HoseConnector::RopeFixPoint, &HoseConnector::SetRopeFixPoint)
      .Property("torque", &HoseConnector::Torque, &HoseConnector::SetTorque)
      .Property("spring", &HoseConnector::Spring, &HoseConnector::SetSpring)
      .Property("damper", &HoseConnector::Damper, &HoseConnector::SetDamper)
      .Property("connectedSocket", &HoseConnector::ConnectedSocket, &HoseConnector::SetConnectedSocket)
      .Property("breakDelay", &HoseConnector::BreakDelay, &HoseConnector::SetBreakDelay)
      .Property("breakTreshold", &HoseConnector::BreakTreshold, &HoseConnector::SetBreakTreshold)
      .Property("tensionDistance", &HoseConnector::TensionDistance, &HoseConnector::SetTensionDistance)
      .Property("dispacementTolerance", &HoseConnector::DispacementTolerance, &HoseConnector::SetDispacementTolerance)
      .Property("grablist", &HoseConnector::Grablist, &HoseConnector::SetGrablist);
  // The key hosePipe goes to accessors named Hose and SetHose; the string, not the method name, is
  // what a scene has to use. The three connection states are node sockets, hence fields.
  r.Register<HoseSignal>("HoseSignal")
      .Base<FloppetAPI::Node>()
      .Field("startConnected", &HoseSignal::startConnected)
      .Field("endConnected", &HoseSignal::endConnected)
      .Field("bothConnected", &HoseSignal::bothConnected)
      .Property("hosePipe", &HoseSignal::Hose, &HoseSignal::SetHose);
  // Only the two end plugs are added here. The base Rope is not entered in this function or named
  // by another chain than this one and Wire.
  r.Register<HosePipe>("HosePipe")
      .Base<Rope>()
      .Property("startPlug", &HosePipe::StartPlug, &HosePipe::SetStartPlug)
      .Property("endPlug", &HosePipe::EndPlug, &HosePipe::SetEndPlug);
  // Uses the same two keys as HosePipe, but bound to Wire's own accessors, so the kinds of plug
  // they accept are set by each type's setter.
  r.Register<Wire>("Wire")
      .Base<Rope>()
      .Property("startPlug", &Wire::StartPlug, &Wire::SetStartPlug)
      .Property("endPlug", &Wire::EndPlug, &Wire::SetEndPlug);
  // output is the one node socket. remainingIgnitions and stopIn are exposed beside
  // ignitionsToStart and runTime, so a scene can set them separately.
  r.Register<Generator>("Generator")
      .Base<FloppetAPI::Node>()
      .Field("output", &Generator::output)
      .Property("smoke", &Generator::Smoke, &Generator::SetSmoke)
      .Property("socket", &Generator::Socket, &Generator::SetSocket)
      .Property("sound", &Generator::Sound, &Generator::SetSound)
      .Property("failSound", &Generator::FailSound, &Generator::SetFailSound)
      .Property("starter", &Generator::Starter, &Generator::SetStarter)
      .Property("runTime", &Generator::RunTime, &Generator::SetRunTime)
      .Property("ignitionsToStart", &Generator::IgnitionsToStart, &Generator::SetIgnitionsToStart)
      .Property("remainingIgnitions", &Generator::RemainingIgnitions, &Generator::SetRemainingIgnitions)
      .Property("startTreshold", &Generator::StartTreshold, &Generator::SetStartTreshold)
      .Property("stopIn", &Generator::StopIn, &Generator::SetStopIn);
  // An entry without keys still matters: it lets a scene refer to the type by name.
  r.Register<LightningOrb>("LightningOrb");
  // Names no base, unlike the collector below, so it is not entered as a node and has no node
  // socket.
  r.Register<LightningTerminal>("LightningTerminal")
      .Property("orbContacts", &LightningTerminal::OrbContacts, &LightningTerminal::SetOrbContacts);
  // Only input is a node socket. terminals and outlet are references to other components, and
  // voltage and active go through setters, so any work those setters do also happens on load.
  r.Register<LightningCollector>("LightningCollector")
      .Base<FloppetAPI::Node>()
      .Field("input", &LightningCollector::input)
      .Property("terminals", &LightningCollector::Terminals, &LightningCollector::SetTerminals)
      .Property("outlet", &LightningCollector::Outlet, &LightningCollector::SetOutlet)
      .Property("voltage", &LightningCollector::Voltage, &LightningCollector::SetVoltage)
      .Property("active", &LightningCollector::Active, &LightningCollector::SetActive);
  // Settings of a single spark. How many sparks exist is set on SparkPool, and when they appear is
  // set on the emitter.
  r.Register<Spark>("Spark")
      .Property("coldColor", &Spark::ColdColor, &Spark::SetColdColor)
      .Property("hotColor", &Spark::HotColor, &Spark::SetHotColor)
      .Property("emitColor", &Spark::EmitColor, &Spark::SetEmitColor)
      .Property("emitIntensity", &Spark::EmitIntensity, &Spark::SetEmitIntensity)
      .Property("lifetime", &Spark::Lifetime, &Spark::SetLifetime);
  // The registered name includes the namespace, so a scene has to write it in full. maxRate and
  // minRate are rates, which the emitter turns into waiting times: a rate of 4 means a wait of
  // 0.25.
  r.Register<FloppetAPI::SparkEmitter>("FloppetAPI::SparkEmitter")
      .Base<FloppetAPI::Node>()
      .Field("input", &FloppetAPI::SparkEmitter::input)
      .Property("maxRate", &FloppetAPI::SparkEmitter::MaxRate, &FloppetAPI::SparkEmitter::SetMaxRate)
      .Property("minRate", &FloppetAPI::SparkEmitter::MinRate, &FloppetAPI::SparkEmitter::SetMinRate)
      .Property("burstOn", &FloppetAPI::SparkEmitter::BurstOn, &FloppetAPI::SparkEmitter::SetBurstOn)
      .Property("burstOff", &FloppetAPI::SparkEmitter::BurstOff, &FloppetAPI::SparkEmitter::SetBurstOff)
      .Property("burstSignal", &FloppetAPI::SparkEmitter::BurstSignal, &FloppetAPI::SparkEmitter::SetBurstSignal)
      .Property("delay", &FloppetAPI::SparkEmitter::Delay, &FloppetAPI::SparkEmitter::SetDelay);
  // The scale is three separate numbers with one key per axis, and the skip range and tendril
  // settings are likewise single keys, so a scene can override one without restating the rest.
  r.Register<LightningRenderer>("LightningRenderer")
      .Property("points", &LightningRenderer::Points, &LightningRenderer::SetPoints)
      .Property("step", &LightningRenderer::Step, &LightningRenderer::SetStep)
      .Property("scaleX", &LightningRenderer::ScaleX, &LightningRenderer::SetScaleX)
      .Property("scaleY", &LightningRenderer::ScaleY, &LightningRenderer::SetScaleY)
      .Property("scaleZ", &LightningRenderer::ScaleZ, &LightningRenderer::SetScaleZ)
      .Property("perlinScale", &LightningRenderer::PerlinScale, &LightningRenderer::SetPerlinScale)
      .Property("perlinScroll", &LightningRenderer::PerlinScroll, &LightningRenderer::SetPerlinScroll)
      .Property("randomSkipMin", &LightningRenderer::RandomSkipMin, &LightningRenderer::SetRandomSkipMin)
      .Property("randomSkipMax", &LightningRenderer::RandomSkipMax, &LightningRenderer::SetRandomSkipMax)
      .Property("disableAfterSkips", &LightningRenderer::DisableAfterSkips, &LightningRenderer::SetDisableAfterSkips)
      .Property("anchorEndPoint", &LightningRenderer::AnchorEndPoint, &LightningRenderer::SetAnchorEndPoint)
      .Property("tendrilAngleRange", &LightningRenderer::TendrilAngleRange, &LightningRenderer::SetTendrilAngleRange)
      .Property("tendrilStart", &LightningRenderer::TendrilStart, &LightningRenderer::SetTendrilStart)
      .Property("tendrilEnd", &LightningRenderer::TendrilEnd, &LightningRenderer::SetTendrilEnd)
      .Property("tendrils", &LightningRenderer::Tendrils, &LightningRenderer::SetTendrils);
  // Emitters find the pool through its shared instance and drop their sparks when there is none,
  // so a level without this component runs but shows no sparks from them.
  r.Register<SparkPool>("SparkPool")
      .Property("template", &SparkPool::Template, &SparkPool::SetTemplate)
      .Property("minItems", &SparkPool::MinItems, &SparkPool::SetMinItems)
      .Property("maxItems", &SparkPool::MaxItems, &SparkPool::SetMaxItems);
  // These three sets keep their own key lists; a new water, wind or steam type belongs in its
  // function, and start-up code needs no further call.
  RegisterWaterTypes();
  RegisterWindTypes();
  RegisterSteamTypes();
}
