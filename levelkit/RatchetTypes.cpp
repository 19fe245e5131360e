/*
 * Fills the engine's one shared type registry with this folder's joint and motor types, pairing
 * each registered name with a class. Chained calls add a base type and named properties, each
 * bound to a getter and a setter, so loaded values pass through the setters.
 */
#include "levelkit/RatchetTypes.h"

#include "audio/Sound2.h"
#include "engine/scene/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Joint.h"
#include "levelkit/HingeMotorOnSignal.h"
#include "levelkit/JointEnableFix.h"
#include "levelkit/JointScriptRatchet1.h"
#include "levelkit/RatchetJoint.h"

namespace FloppetAPI {

void RegisterRatchetTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<RatchetJoint>("FloppetAPI::RatchetJoint")
      .Base<AngularJoint>()
      .Property("sound", &RatchetJoint::Sound, &RatchetJoint::SetSound)
      .Property("toothDegrees", &RatchetJoint::ToothDegrees, &RatchetJoint::SetToothDegrees)
      .Property("release", &RatchetJoint::Release, &RatchetJoint::SetRelease);
  // Shares its base and the names toothDegrees and release with RatchetJoint, but has two audio
  // sources in place of one sound, so the two types' property sets are not interchangeable.
  r.Register<JointScriptRatchet1>("FloppetAPI::JointScriptRatchet1")
      .Base<AngularJoint>()
      .Property("audioSource1", &JointScriptRatchet1::AudioSource1, &JointScriptRatchet1::SetAudioSource1)
      .Property("audioSource2", &JointScriptRatchet1::AudioSource2, &JointScriptRatchet1::SetAudioSource2)
      .Property("toothDegrees", &JointScriptRatchet1::ToothDegrees, &JointScriptRatchet1::SetToothDegrees)
      .Property("release", &JointScriptRatchet1::Release, &JointScriptRatchet1::SetRelease)
      .Property("showDebug", &JointScriptRatchet1::ShowDebug, &JointScriptRatchet1::SetShowDebug);
  // Registered by name alone: no base and no properties are listed for this type or the next.
  r.Register<VariableLengthSpring>("FloppetAPI::VariableLengthSpring");
  r.Register<JointEnableFix>("FloppetAPI::JointEnableFix");
  r.Register<HingeMotorOnSignal>("FloppetAPI::HingeMotorOnSignal")
      .Base<SignalTweenBase>()
      .Property("speedOn", &HingeMotorOnSignal::SpeedOn, &HingeMotorOnSignal::SetSpeedOn)
      .Property("joint", &HingeMotorOnSignal::Joint, &HingeMotorOnSignal::SetJoint);
}

}  // namespace FloppetAPI
