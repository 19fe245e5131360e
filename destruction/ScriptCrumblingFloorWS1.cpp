/*
 * Sets the slab's tuning in the constructor and shows which joint broke on two outputs, which hold
 * 1 until ResetState clears them.
 */
#include "destruction/ScriptCrumblingFloorWS1.h"

ScriptCrumblingFloorWS1::ScriptCrumblingFloorWS1() {
  standTime = 2;
  standRecovery = 4;
  hangTime = 3;
  hangRecovery = 6;
  breakForce = 50000;
}

void ScriptCrumblingFloorWS1::BrokeJoint(bool left) { (left ? leftJointBroken : rightJointBroken).SetValue(1); }

void ScriptCrumblingFloorWS1::ResetState(int checkpoint) {
  CrumblingSlab::ResetState(checkpoint);
  leftJointBroken.SetValue(0);
  rightJointBroken.SetValue(0);
}
