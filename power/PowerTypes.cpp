#include "power/PowerTypes.h"

#include "engine/scene/Reflection.h"
#include "levelkit/Node.h"
#include "power/CircuitConnector.h"
#include "power/PowerOutlet.h"
#include "power/VoltageLoad.h"
#include "power/WaterTypes.h"

// Node sockets are fields (socket discovery reads their addresses); every other setting goes
// through its setter.
void RegisterPowerTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<CircuitConnector>("CircuitConnector");
  r.Register<PowerOutlet>("PowerOutlet")
      .Base<FloppetAPI::Node>()
      .Property("plus", &PowerOutlet::Plus, &PowerOutlet::SetPlus)
      .Property("minus", &PowerOutlet::Minus, &PowerOutlet::SetMinus)
      .Property("voltage", &PowerOutlet::Voltage, &PowerOutlet::SetVoltage)
      .Property("reverseR", &PowerOutlet::ReverseR, &PowerOutlet::SetReverseR)
      .Property("maxI", &PowerOutlet::MaxI, &PowerOutlet::SetMaxI)
      .Property("showDebug", &PowerOutlet::ShowDebug, &PowerOutlet::SetShowDebug);
  r.Register<Charger>("Charger")
      .Base<PowerOutlet>()
      .Field("ampers", &Charger::ampers)
      .Field("charging", &Charger::charging)
      .Field("charged", &Charger::charged)
      .Property("cutoffCurrent", &Charger::CutoffCurrent, &Charger::SetCutoffCurrent);
  r.Register<ChargeableBattery>("ChargeableBattery")
      .Base<PowerOutlet>()
      .Property("maxVoltage", &ChargeableBattery::MaxVoltage, &ChargeableBattery::SetMaxVoltage)
      .Property("chargePerStep", &ChargeableBattery::ChargePerStep, &ChargeableBattery::SetChargePerStep)
      .Property("currentThreshold", &ChargeableBattery::CurrentThreshold, &ChargeableBattery::SetCurrentThreshold)
      .Property("nextCharge", &ChargeableBattery::NextCharge, &ChargeableBattery::SetNextCharge);
  r.Register<VoltageLoad>("VoltageLoad")
      .Base<FloppetAPI::Node>()
      .Property("minus", &VoltageLoad::Minus, &VoltageLoad::SetMinus)
      .Property("plus", &VoltageLoad::Plus, &VoltageLoad::SetPlus)
      .Property("resistance", &VoltageLoad::Resistance, &VoltageLoad::SetResistance)
      .Property("ignorePhase", &VoltageLoad::IgnorePhase, &VoltageLoad::SetIgnorePhase);
  r.Register<VoltageToSignal>("VoltageToSignal").Base<VoltageLoad>().Field("output", &VoltageToSignal::output);
  r.Register<GetVoltage>("GetVoltage").Base<VoltageLoad>().Field("voltage", &GetVoltage::voltage);
  RegisterWaterTypes();
}
