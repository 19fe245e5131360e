#include "destruction/DestructionTypes.h"

#include "destruction/OfflineShatter.h"
#include "destruction/ShatterBase.h"
#include "destruction/ShatterHardness.h"
#include "destruction/VoronoiTriangulate.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflection.h"

void RegisterDestructionTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<ShatterHardness>("ShatterHardness").Field("hardness", &ShatterHardness::hardness);
  r.Register<ShatterBase>("ShatterBase")
      .Field("impulseTreshold", &ShatterBase::impulseTreshold)
      .Field("breakTreshold", &ShatterBase::breakTreshold)
      .Field("accumulatedBreakTreshold", &ShatterBase::accumulatedBreakTreshold)
      .Field("floppetHardness", &ShatterBase::floppetHardness);
  r.Register<OfflineShatter>("OfflineShatter")
      .Base<ShatterBase>()
      .Field("shardRoot", &OfflineShatter::shardRoot)
      .Field("minExplodeImpulse", &OfflineShatter::minExplodeImpulse)
      .Field("maxExplodeImpulse", &OfflineShatter::maxExplodeImpulse)
      .Field("perShardImpulseFraction", &OfflineShatter::perShardImpulseFraction)
      .Field("maxShardVelocity", &OfflineShatter::maxShardVelocity);
  r.Register<VoronoiTriangulate>("VoronoiTriangulate")
      .Field("thicknessLocalAxis", &VoronoiTriangulate::thicknessLocalAxis, {"X", "Y", "Z"})
      .Field("vertices", &VoronoiTriangulate::vertices)
      .Field("triangles", &VoronoiTriangulate::triangles)
      .Field("depth", &VoronoiTriangulate::depth)
      .Field("regenerate", &VoronoiTriangulate::regenerate);
}
