#pragma once
// Powers an outlet while its node input is on and every one of its terminals touches a lightning
// orb. Runs on every peer: the orbs' bodies are replicated, so every peer sees the same contacts
// and solves the same ring. Main thread only.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

class PowerOutlet;

/// Marks an object as an orb; carries nothing.
class LightningOrb : public engine::Component {};

/// A trigger volume counting the orb colliders inside it (each collider of an orb separately).
class LightningTerminal : public engine::Component {
 public:
  int OrbContacts() const { return orbContacts_; }
  void SetOrbContacts(int n) { orbContacts_ = n; }
  bool IsActive() const { return orbContacts_ > 0; }

  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;

 private:
  int orbContacts_ = 0;
};

class LightningCollector : public FloppetAPI::Node {
 public:
  FloppetAPI::NodeInput input;

  const std::vector<engine::Ref<LightningTerminal>>& Terminals() const { return terminals_; }
  void SetTerminals(const std::vector<engine::Ref<LightningTerminal>>& t) { terminals_ = t; }
  engine::Ref<PowerOutlet> Outlet() const { return outlet_; }
  void SetOutlet(engine::Ref<PowerOutlet> o) { outlet_ = o; }
  /// The outlet's voltage while powered (default 1).
  float Voltage() const { return voltage_; }
  void SetVoltage(float v) { voltage_ = v; }
  /// The outlet is currently powered by the collector.
  bool Active() const { return active_; }
  void SetActive(bool a) { active_ = a; }

  /// Powered when the input is above 0.5 and every terminal is touched (none counts as all).
  bool Powered() const;
  void FrameTick() override;

 private:
  std::vector<engine::Ref<LightningTerminal>> terminals_;
  engine::Ref<PowerOutlet> outlet_;
  float voltage_ = 1.0f;
  bool active_ = false;
};
