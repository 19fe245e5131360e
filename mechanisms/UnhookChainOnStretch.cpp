/*
 * Compares the squared distance to the root with the squared limit each frame, which needs no
 * square root until a pull is due.
 */
#include "mechanisms/UnhookChainOnStretch.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void UnhookChainOnStretch::FrameTick() {
  engine::Object* root = chainRoot.Get();
  if (!root) return;
  engine::Transform& t = GetTransform();
  const engine::Vector3 v = root->GetTransform().Position() - t.Position();
  if (v.SqrMagnitude() > maxLength * maxLength) t.SetPosition(t.Position() + v.Normalized() * kPullPerFrame);
}
