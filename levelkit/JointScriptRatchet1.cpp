/*
 * Adds the clicks and debug messages of the level-script ratchet, leaving the reset itself to
 * RatchetJoint.
 */
#include "levelkit/JointScriptRatchet1.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

void JointScriptRatchet1::PlayClick() {
  for (engine::AudioSource* s : {audioSource1.Get(), audioSource2.Get()})
    if (s) {
      // Rewound first, so a click that comes while the last one still sounds starts over.
      s->SetTime(0);
      s->Play();
    }
}

void JointScriptRatchet1::OnReleaseChanged() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Release does not match oldrelease");
}

void JointScriptRatchet1::ResetState(int checkpoint) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Reset the State ");
  RatchetJoint::ResetState(checkpoint);
}

}  // namespace FloppetAPI
