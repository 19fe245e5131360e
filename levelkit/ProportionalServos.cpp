/*
 * Saves the target, logs an error carrying the object's path and destroys the activated servo.
 */
#include "levelkit/ProportionalServos.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

void ProportionalServoMotor::OnActivated() {
  originalTargetValue = targetValue;
  engine::Log::Error("ProportionalServoMotor", GetObject().Path());
  engine::Engine::Instance().Destroy(*this);
}
