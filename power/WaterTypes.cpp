/*
 * Describes each water component to the type registry under a name, with its base and the fields
 * to be stored, then sets the hook through which character code finds a boat. The names and field
 * strings are what stored levels refer to, so renaming a C++ member does not require changing its
 * string. State that is computed at run time is left out.
 */
#include "power/WaterTypes.h"

#include "character/FloppetHooks.h"
#include "character/WaterBodyCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "power/Current.h"
#include "power/FloatingMesh.h"
#include "power/WaterGrid.h"
#include "power/WaterPlane.h"

void RegisterWaterTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<WaterBodyCollider>("WaterBodyCollider").Field("waterBody", &WaterBodyCollider::waterBody);
  r.Register<WaterBody>("WaterBody").Base<WaterBodyCollider>().Field("canDrown", &WaterBody::canDrown);
  // globalFlow, D and normal are not listed because OnFirstFrame derives them from these fields
  // and the object's transform.
  r.Register<WaterPlane>("WaterPlane")
      .Base<WaterBody>()
      .Field("down", &WaterPlane::down)
      .Field("flow", &WaterPlane::flow)
      .Field("showDebug", &WaterPlane::showDebug);
  // The node layout and heightmap are listed although Rebuild computes them, since nothing runs
  // Rebuild during play; globalFlow is left out.
  r.Register<WaterGrid>("WaterGrid")
      .Base<WaterBody>()
      .Field("flow", &WaterGrid::flow)
      .Field("gridWidth", &WaterGrid::gridWidth)
      .Field("gridHeight", &WaterGrid::gridHeight)
      .Field("x0", &WaterGrid::x0)
      .Field("z0", &WaterGrid::z0)
      .Field("dx", &WaterGrid::dx)
      .Field("dz", &WaterGrid::dz)
      .Field("scanPad", &WaterGrid::scanPad)
      .Field("heightmap", &WaterGrid::heightmap)
      .Field("volumes", &WaterGrid::volumes);
  r.Register<Current>("Current")
      .Field("radius", &Current::radius)
      .Field("weight", &Current::weight)
      .Field("power", &Current::power)
      .Field("flow", &Current::flow);
  r.Register<FloatingMesh>("FloatingMesh")
      .Field("hull", &FloatingMesh::hull)
      .Field("density", &FloatingMesh::density)
      .Field("ignoreHydrodynamicForce", &FloatingMesh::ignoreHydrodynamicForce)
      .Field("pressureLinear", &FloatingMesh::pressureLinear)
      .Field("pressureSquare", &FloatingMesh::pressureSquare)
      .Field("suctionLinear", &FloatingMesh::suctionLinear)
      .Field("suctionSquare", &FloatingMesh::suctionSquare)
      .Field("falloffPower", &FloatingMesh::falloffPower)
      .Field("bendWind", &FloatingMesh::bendWind)
      .Field("horizontalHydrostaticTreshold", &FloatingMesh::horizontalHydrostaticTreshold)
      .Field("showDebug", &FloatingMesh::showDebug);
  r.Register<FloatingMeshSync>("FloatingMeshSync");
  // Boats key the figures' ship rides.
  FloppetHooks::findFloatingBody = [](engine::Object& o) -> engine::Component* {
    // The result is passed as a plain Component, so users of the hook need not know FloatingMesh.
    return o.GetComponentInParent<FloatingMesh>();
  };
}
