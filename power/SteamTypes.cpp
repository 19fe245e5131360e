/*
 * Tells the type registry which steam, fire and mixer classes scene files may name, and which of
 * their members can be reached by name. Each chain gives the type's name, its base if it has one
 * to declare, then sockets, settings and callable methods. Bases from this family are registered
 * before the types that build on them. The strings are the keys that stored data is matched
 * against, so renaming a C++ member must leave its string alone.
 */
#include "power/SteamTypes.h"

#include "audio/Sound2.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "levelkit/Node.h"
#include "power/Boiler.h"
#include "power/Coal.h"
#include "power/Flame.h"
#include "power/Flammable.h"
#include "power/FlammableExtinguisher.h"
#include "power/ItemMixer.h"
#include "power/PipePort.h"
#include "power/PipeValve.h"
#include "power/SteamConsume.h"
#include "power/SteamSource.h"
#include "power/SteamSystem.h"
#include "power/SteamValve.h"

// Node sockets are fields (socket discovery reads their addresses); every other setting goes
// through its setter.
void RegisterSteamTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // Has no settings: a vessel's port list is not registered, because SteamNode::OnActivated
  // rebuilds it from the ports on and below its object.
  r.Register<SteamNode>("SteamNode");
  // The node setting lets a port belong to a vessel it does not sit under: SteamPort::OnActivated
  // adds it to that vessel's list. The subtypes below get the setting through their base.
  r.Register<SteamPort>("SteamPort").Base<FloppetAPI::Node>().Property("node", &SteamPort::GetNode, &SteamPort::SetNode);
  // The pressure is a socket, not a stored number; its value arrives through the node graph.
  r.Register<SteamSource>("SteamSource").Base<SteamPort>().Field("pressure", &SteamSource::pressure);
  r.Register<SteamConsume>("SteamConsume").Base<SteamPort>().Field("output", &SteamConsume::output);
  // The dotted name marks a class nested in PipeValve. It adds nothing to what SteamPort
  // registers.
  r.Register<PipeValvePort>("PipeValve.PipeValvePort").Base<SteamPort>();
  // The valve is a plain node, not a port; node1 and node2 name the vessels on its two sides.
  r.Register<PipeValve>("PipeValve")
      .Base<FloppetAPI::Node>()
      .Field("close", &PipeValve::close)
      .Property("node1", &PipeValve::Node1, &PipeValve::SetNode1)
      .Property("node2", &PipeValve::Node2, &PipeValve::SetNode2);
  // Only leak is a socket; the rest are settings. The key breakTreshold is spelled this way in the
  // accessors too, and must stay so for stored values to match.
  r.Register<PipePort>("PipePort")
      .Base<SteamPort>()
      .Field("leak", &PipePort::leak)
      .Property("isMale", &PipePort::IsMale, &PipePort::SetIsMale)
      .Property("connectable", &PipePort::Connectable, &PipePort::SetConnectable)
      .Property("pipeCollider", &PipePort::PipeCollider, &PipePort::SetPipeCollider)
      .Property("startPipe", &PipePort::StartPipe, &PipePort::SetStartPipe)
      .Property("breakDelay", &PipePort::BreakDelay, &PipePort::SetBreakDelay)
      .Property("breakTreshold", &PipePort::BreakTreshold, &PipePort::SetBreakTreshold)
      .Property("tensionDistance", &PipePort::TensionDistance, &PipePort::SetTensionDistance)
      .Property("bendArm", &PipePort::BendArm, &PipePort::SetBendArm)
      .Property("springPull", &PipePort::SpringPull, &PipePort::SetSpringPull)
      .Property("damperPull", &PipePort::DamperPull, &PipePort::SetDamperPull)
      .Property("springBend", &PipePort::SpringBend, &PipePort::SetSpringBend)
      .Property("damperBend", &PipePort::DamperBend, &PipePort::SetDamperBend);
  // A stored isOn lasts only until activation, when SteamValve::OnActivated works it out again
  // from the input and the threshold. The burst timers are not registered and start at 0, and the
  // particle system is looked up on the valve's own object.
  r.Register<SteamValve>("SteamValve")
      .Base<FloppetAPI::Node>()
      .Field("input", &SteamValve::input)
      .Property("isOn", &SteamValve::IsOn, &SteamValve::SetIsOn)
      .Property("threshold", &SteamValve::Threshold, &SteamValve::SetThreshold)
      .Property("burstDuration", &SteamValve::BurstDuration, &SteamValve::SetBurstDuration)
      .Property("rate", &SteamValve::Rate, &SteamValve::SetRate)
      .Property("whistleSound", &SteamValve::WhistleSound, &SteamValve::SetWhistleSound)
      .Property("hissSound", &SteamValve::HissSound, &SteamValve::SetHissSound);
  // Shares every setting with SteamValve and differs only in OnAt: at a threshold of 0.95, an
  // input of -1 turns SteamValve on but leaves this one off.
  r.Register<SteamValve2>("SteamValve2").Base<SteamValve>();

  // Ignite and Extinguish are registered as methods so that they can be called by name; Boiler
  // offers the same pair.
  r.Register<Flame>("Flame").Base<FloppetAPI::Node>().Field("isHot", &Flame::isHot).Method("Ignite", &Flame::Ignite).Method(
      "Extinguish", &Flame::Extinguish);
  r.Register<Flammable>("Flammable")
      .Base<FloppetAPI::Node>()
      .Field("output", &Flammable::output)
      .Property("ignitionPoint", &Flammable::IgnitionPoint, &Flammable::SetIgnitionPoint)
      .Property("maximumHeat", &Flammable::MaximumHeat, &Flammable::SetMaximumHeat)
      .Property("heat", &Flammable::Heat, &Flammable::SetHeat)
      .Property("heatUpSpeed", &Flammable::HeatUpSpeed, &Flammable::SetHeatUpSpeed);
  // Registered by name alone, with no base or settings.
  r.Register<FlammableCollider>("FlammableCollider");
  r.Register<FlammableExtinguisher>("FlammableExtinguisher")
      .Property("cooling", &FlammableExtinguisher::Cooling, &FlammableExtinguisher::SetCooling);

  r.Register<Boiler>("Boiler")
      .Base<FloppetAPI::Node>()
      .Field("output", &Boiler::output)
      .Property("capacity", &Boiler::Capacity, &Boiler::SetCapacity)
      .Property("isHot", &Boiler::IsHot, &Boiler::SetIsHot)
      .Property("sound", &Boiler::Sound, &Boiler::SetSound)
      .Property("fireVolume", &Boiler::FireVolume, &Boiler::SetFireVolume)
      .Method("Ignite", &Boiler::Ignite)
      .Method("Extinguish", &Boiler::Extinguish);
  r.Register<BoilerCollider>("BoilerCollider");
  // Coal declares no node base and has no sockets; of the fire methods it offers Ignite but not
  // Extinguish.
  r.Register<Coal>("Coal")
      .Property("coldColor", &Coal::ColdColor, &Coal::SetColdColor)
      .Property("hotColor", &Coal::HotColor, &Coal::SetHotColor)
      .Property("emitColor", &Coal::EmitColor, &Coal::SetEmitColor)
      .Property("emitIntensity", &Coal::EmitIntensity, &Coal::SetEmitIntensity)
      .Property("heatUpTime", &Coal::HeatUpTime, &Coal::SetHeatUpTime)
      .Property("coolDownTime", &Coal::CoolDownTime, &Coal::SetCoolDownTime)
      .Property("glowFrequency", &Coal::GlowFrequency, &Coal::SetGlowFrequency)
      .Property("colorFrequency", &Coal::ColorFrequency, &Coal::SetColorFrequency)
      .Property("heat", &Coal::Heat, &Coal::SetHeat)
      .Method("Ignite", &Coal::Ignite);

  // Mind the similar names: items is a setting, while allItems and allItemsAdded are sockets.
  r.Register<ItemMixer>("ItemMixer")
      .Base<FloppetAPI::Node>()
      .Field("input", &ItemMixer::input)
      .Field("allItems", &ItemMixer::allItems)
      .Field("badItemAdded", &ItemMixer::badItemAdded)
      .Field("allItemsAdded", &ItemMixer::allItemsAdded)
      .Property("items", &ItemMixer::Items, &ItemMixer::SetItems)
      .Property("activationTime", &ItemMixer::ActivationTime, &ItemMixer::SetActivationTime)
      .Method("DoMix", &ItemMixer::DoMix);
}
