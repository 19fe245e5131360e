#include "levelkit/RatchetTypes.h"

#include "audio/Sound2.h"
#include "engine/scene/Reflection.h"
#include "levelkit/RatchetJoint.h"

namespace FloppetAPI {

void RegisterRatchetTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<RatchetJoint>("FloppetAPI::RatchetJoint")
      .Base<AngularJoint>()
      .Property("sound", &RatchetJoint::Sound, &RatchetJoint::SetSound)
      .Property("toothDegrees", &RatchetJoint::ToothDegrees, &RatchetJoint::SetToothDegrees)
      .Property("release", &RatchetJoint::Release, &RatchetJoint::SetRelease);
  r.Register<VariableLengthSpring>("FloppetAPI::VariableLengthSpring");
}

}  // namespace FloppetAPI
