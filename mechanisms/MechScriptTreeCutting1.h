#pragma once
// MechScriptTreeCutting1: the level-script twin of TreeCutting. A blow counts above a relative
// speed of 2, felling makes no sound, a respawn runs the reset, and with showDebug every step of
// the trunk's life is logged after its object's name.
#include "mechanisms/TreeCutting.h"

class MechScriptTreeCutting1 : public TreeCutting {
 public:
  bool showDebug = false;

  MechScriptTreeCutting1() { cutForce = 2; }
  bool ShowDebug() const { return showDebug; }
  void SetShowDebug(bool v) { showDebug = v; }

  void Respawn(const engine::Vector3& offset) override;

 protected:
  void Trace(const char* what) const override;
};
