/*
 * Builds four kinematic tracks and makes them look like an endless belt while each moves only a
 * short way. Build derives the geometry, refuses settings that cannot close, makes the long and
 * short meshes and places the tracks. After that AdvanceArrays adds a distance to currentOffset
 * through Wrap, which at a limit rewrites the grab joints, jumps a pair of tracks and swaps the
 * meshes. The posing has to follow Wrap, as it depends on the offset and linearIsLong that Wrap
 * leaves.
 */
#include "mechanisms/ConveyorLoop.h"

#include <cmath>
#include <limits>
#include <vector>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace FloppetAPI {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTrackMass = 1000;

/// The unsigned angle of two 2D vectors in degrees, with a zero vector normalising to zero (so it
/// reads 90), made negative when b lies clockwise of a.
float SignedAngle2d(float ax, float ay, float bx, float by) {
  const float la = std::sqrt(ax * ax + ay * ay);
  const float lb = std::sqrt(bx * bx + by * by);
  if (la > 0) ax /= la, ay /= la;
  else ax = ay = 0;
  if (lb > 0) bx /= lb, by /= lb;
  else bx = by = 0;
  float dot = ax * bx + ay * by;
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  dot = dot < -1 ? -1 : (dot > 1 ? 1 : dot);
  const float angle = std::acos(dot) * (180.0f / kPi);
  return ax * by - ay * bx < 0 ? -angle : angle;
}

// Passes on a hand's grabJoint even when it is null, so the visitor has to check.
template <typename Visit>
void ForEachHandJoint(Visit visit) {
  for (const engine::Ref<Floppet>& f : Floppet::all) {
    Floppet* figure = f.Get();
    if (!figure) continue;
    Ragdoll* ragdoll = figure->ragdoll.Get();
    if (!ragdoll) continue;
    for (const FloppetSegment* hand : {&ragdoll->partLeftHand, &ragdoll->partRightHand}) {
      if (CollisionSensor* sensor = hand->sensor.Get()) visit(sensor->grabJoint.Get());
    }
  }
}

std::shared_ptr<engine::PhysicsMesh> CollisionOf(const engine::Mesh& mesh) {
  auto out = std::make_shared<engine::PhysicsMesh>();
  out->vertices = mesh.Vertices();
  for (int i : mesh.Triangles()) out->triangles.push_back(static_cast<uint32_t>(i));
  return out;
}

}  // namespace

// --- parts ---

bool ConveyorLoop::Part::IsOutside(const engine::Vector3& p, bool checkLowerBound) const {
  return checkLowerBound ? ToOffset(p) < lowBound : ToOffset(p) > upBound;
}

engine::Transform& ConveyorLoop::Part::Transform() const { return body.Get()->GetTransform(); }

float ConveyorLoop::LinearPart::ToOffset(const engine::Vector3& p) const { return engine::Vector3::Dot(p, belt->forward); }

engine::Vector3 ConveyorLoop::LinearPart::Move(const engine::Vector3& p, float d) const { return p + belt->forward * d; }

// The offset runs from 0 at the top of the circle (where the end takes items over from a straight
// run) to R at the bottom (where it hands them on), measured in the plane of forward and up. The
// angle is taken from the forward direction of that plane, (1, 0), whatever `forward` is in the
// conveyor's frame: a reference built from forward's own x and y components is (0, 0) for the
// usual forward (0, 0, 1), reads every point as offset 0, and a hand held on a half-circle end is
// then never handed on and circles the end for ever.
float ConveyorLoop::RadialPart::ToOffset(const engine::Vector3& p) const {
  const float px = engine::Vector3::Dot(p, belt->forward);
  const float py = engine::Vector3::Dot(p, belt->up);
  const float a = SignedAngle2d(1, 0, px, py);
  // A point at the top has angle 90 and offset 0, one straight ahead has 0 and half of
  // radialLength, one at the bottom has -90 and the full radialLength. Points behind the half
  // circle read below 0 or above radialLength.
  return (90 - a) / 180 * belt->radialLength;
}

engine::Vector3 ConveyorLoop::RadialPart::Move(const engine::Vector3& p, float d) const {
  return belt->AboutRight(d) * p;
}

// --- geometry ---

engine::Quaternion ConveyorLoop::AboutRight(float offset) const {
  return engine::Quaternion::AngleAxis(offset / radialLength * 180, right);
}

// With the default settings radialLength is 1.571, totalLength 13.142 and the spacing 1.314. Three
// whole spacings fit in length 5, so linearCount is 3, and frac = 1.314 * 4 - 5 = 0.257 is how far
// a fourth reaches past the straight run. radialCount is 5 - 4 = 1, so half the loop holds 4 + 1
// items.
void ConveyorLoop::ComputeGeometry(const engine::Transform& owner) {
  up = engine::Vector3::Cross(forward, right);
  axis = owner.TransformDirection(right);
  axisForward = owner.TransformDirection(forward);
  radialLength = radius * kPi;
  totalLength = (radialLength + length) * 2;
  segmentSpacing = segmentCount > 0 ? totalLength / static_cast<float>(segmentCount) : 0;
  if (segmentSpacing > 0) {
    linearCount = static_cast<int>(std::floor(length / segmentSpacing));
    frac = segmentSpacing * static_cast<float>(linearCount + 1) - length;
    radialCount = segmentCount / 2 - (linearCount + 1);
  }
}

std::string ConveyorLoop::Refusal() const {
  if (segmentCount < 1) return "a conveyor needs at least one item";
  if (!(radius > 0)) return "a conveyor's radius must be above 0";
  if (!(length >= 0)) return "a conveyor's length must not be below 0";
  // Relies on ComputeGeometry having run. Three items with radius 0.05 and length 5 have spacing
  // 3.44, so linearCount is 1 and radialCount is 1 - 2 = -1, which no mesh can hold.
  if (radialCount < 0)
    return "a conveyor of " + std::to_string(segmentCount) + " items cannot close its loop around straight runs of " +
           std::to_string(linearCount + 1) + " items; add items or widen the radius";
  return {};
}

// Vertices come straight from the mesh, so the template's own transform plays no part. A count of
// 0 gives an empty mesh, as for radialShort when radialCount is 0.
std::shared_ptr<engine::Mesh> ConveyorLoop::CreateMeshArray(const engine::Mesh& source, int count,
                                                            const engine::Matrix4x4& initial,
                                                            const engine::Matrix4x4& delta) {
  const std::vector<engine::Vector3>& sv = source.Vertices();
  const std::vector<engine::Vector3>& sn = source.Normals();
  const std::vector<engine::Vector2>& su = source.UV();
  const std::vector<int> si = source.Triangles();
  const size_t v = sv.size();
  std::vector<engine::Vector3> verts(count * v), normals(sn.size() == v ? count * v : 0);
  std::vector<engine::Vector2> uv(su.size() == v ? count * v : 0);
  std::vector<int> tris(count * si.size());
  engine::Matrix4x4 m = initial;
  for (int j = 0; j < count; ++j) {
    // Each copy's indices must point at its own vertices: with 4 vertices per item, index 3 of
    // copy 2 becomes 11.
    for (size_t k = 0; k < si.size(); ++k) tris[j * si.size() + k] = si[k] + j * static_cast<int>(v);
    for (size_t i = 0; i < v; ++i) {
      verts[j * v + i] = m.MultiplyPoint3x4(sv[i]);
      if (!normals.empty()) normals[j * v + i] = m.MultiplyVector(sn[i]);
      if (!uv.empty()) uv[j * v + i] = su[i];
    }
    // Multiplying on the left applies delta in the track's frame, so a turn swings the lifted copy
    // around the track's origin instead of spinning it in place.
    m = delta * m;
  }
  auto mesh = engine::Mesh::Make(source.Name() + "(Array)");
  mesh->SetVertices(verts);
  if (!uv.empty()) mesh->SetUV(uv);
  if (!normals.empty()) mesh->SetNormals(normals);
  mesh->SetTriangles(tris);
  mesh->RecalculateBounds();
  return mesh;
}

engine::RigidBody& ConveyorLoop::CreateBody(engine::Object& owner, const std::string& name) {
  engine::Object& o = engine::Engine::Instance().CreateObject(name, &owner);
  o.GetTransform().SetLocalPosition(engine::Vector3::zero());
  o.GetTransform().SetLocalRotation(engine::Quaternion::identity());
  auto& body = o.AddComponent<engine::RigidBody>();
  body.SetMass(kTrackMass);
  body.SetIsKinematic(true);
  return body;
}

// A first build that fails leaves topTrack empty, so Built() stays false and AdvanceArrays returns
// at once.
bool ConveyorLoop::Build(engine::Component& owner) {
  engine::Object& o = owner.GetObject();
  owner_ = &o;
  ComputeGeometry(o.GetTransform());
  if (std::string why = Refusal(); !why.empty()) {
    engine::Log::Error(why, o.Name());
    return false;
  }
  engine::Object* item = itemPrefab.Get();
  engine::MeshFilter* filter = item ? item->GetComponentInChildren<engine::MeshFilter>(true) : nullptr;
  engine::MeshRenderer* look = item ? item->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
  if (!filter || !filter->SharedMesh() || !look) {
    engine::Log::Error("a conveyor's item template needs a mesh filter with a mesh and a mesh renderer", o.Name());
    return false;
  }
  const engine::Mesh& source = *filter->SharedMesh();
  const float s = segmentSpacing;
  // Puts copy 0 on the belt's surface, radius above the track's origin, which leaves that origin
  // as the pivot of a half-circle end.
  const engine::Matrix4x4 lift = engine::Matrix4x4::Translate(up * radius);
  const engine::Matrix4x4 step = engine::Matrix4x4::Translate(forward * s);
  const engine::Matrix4x4 turn = engine::Matrix4x4::Rotate(AboutRight(s));
  linearShort = CreateMeshArray(source, linearCount, lift, step);
  linearLong = CreateMeshArray(source, linearCount + 1, lift, step);
  radialShort = CreateMeshArray(source, radialCount, lift, turn);
  radialLong = CreateMeshArray(source, radialCount + 1, lift, turn);
  linearShortCollision = CollisionOf(*linearShort);
  linearLongCollision = CollisionOf(*linearLong);
  radialShortCollision = CollisionOf(*radialShort);
  radialLongCollision = CollisionOf(*radialLong);

  struct Placement {
    const char* name;
    engine::Ref<engine::RigidBody>* track;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  // By the default settings the last item of the long top run sits at 3 * 1.314 = 3.942, so the
  // next is due at 5.257. That is frac past the end of the run, hence the turn given to the end
  // track. The bottom and start repeat this half a turn further round.
  const Placement placements[] = {
      {"top", &topTrack, engine::Vector3::zero(), engine::Quaternion::identity()},
      {"end", &endTrack, forward * length, AboutRight(frac)},
      {"bottom", &bottomTrack, forward * length, engine::Quaternion::AngleAxis(180, right)},
      {"start", &startTrack, engine::Vector3::zero(), engine::Quaternion::AngleAxis(frac / radialLength * 180 + 180, right)},
  };
  for (const Placement& p : placements) {
    engine::RigidBody& body = CreateBody(o, p.name);
    engine::Object& t = body.GetObject();
    t.GetTransform().SetLocalPosition(p.position);
    t.GetTransform().SetLocalRotation(p.rotation);
    t.AddComponent<engine::MeshCollider>();
    t.AddComponent<engine::MeshFilter>();
    t.AddComponent<engine::MeshRenderer>().SetSharedMaterials(look->SharedMaterials());
    *p.track = &body;
  }
  topPart.belt = bottomPart.belt = startPart.belt = endPart.belt = this;
  topPart.body = topTrack;
  bottomPart.body = bottomTrack;
  startPart.body = startTrack;
  endPart.body = endTrack;
  // Half a spacing on both sides lets a grab anywhere on an item, not just at its middle, still
  // count as on the track.
  for (Part* part : {static_cast<Part*>(&topPart), static_cast<Part*>(&bottomPart)}) {
    part->lowBound = -s / 2;
    part->upBound = length + s / 2;
  }
  for (Part* part : {static_cast<Part*>(&startPart), static_cast<Part*>(&endPart)}) {
    part->lowBound = -s / 2;
    part->upBound = radialLength + s / 2;
  }
  // Must match the placements above, which are the pose for offset 0 with long straight runs.
  linearIsLong = true;
  currentOffset = 0;
  ShowMeshes();
  item->SetActive(false);
  return true;
}

// Straight and round meshes swap in opposite ways, so the loop keeps 2 * (linearCount + 1 +
// radialCount) items in both states. The collider changes with the visible mesh, so bodies touch
// what is seen.
void ConveyorLoop::ShowMeshes() {
  auto show = [](engine::RigidBody* body, const std::shared_ptr<engine::Mesh>& mesh,
                 const std::shared_ptr<engine::PhysicsMesh>& collision) {
    if (!body) return;
    engine::Object& o = body->GetObject();
    if (auto* f = o.GetComponent<engine::MeshFilter>()) f->SetSharedMesh(mesh);
    if (auto* c = o.GetComponent<engine::MeshCollider>()) c->SetMesh(collision);
  };
  const auto& straight = linearIsLong ? linearLong : linearShort;
  const auto& straightCollision = linearIsLong ? linearLongCollision : linearShortCollision;
  const auto& round = linearIsLong ? radialShort : radialLong;
  const auto& roundCollision = linearIsLong ? radialShortCollision : radialLongCollision;
  show(topTrack.Get(), straight, straightCollision);
  show(bottomTrack.Get(), straight, straightCollision);
  show(startTrack.Get(), round, roundCollision);
  show(endTrack.Get(), round, roundCollision);
}

// --- running ---

void ConveyorLoop::AdvanceArrays(float delta, bool directPoses) {
  if (!Built() || !owner_) return;
  Wrap(delta);
  const engine::Transform& t = owner_->GetTransform();
  const engine::Vector3 p = t.Position();
  const engine::Quaternion q = t.Rotation();
  // The turn of the ends as an arc length. By the defaults it grows from 0.257 to 1.314 while the
  // straight runs are long, then from 0 to 0.257 while they are short, and goes on from 0.257 when
  // the offset returns to 0.
  const float e = currentOffset + frac - (linearIsLong ? 0 : segmentSpacing);
  const engine::Vector3 topPos = p + axisForward * currentOffset;
  const engine::Vector3 bottomPos = p + axisForward * (length - currentOffset);
  const engine::Quaternion startRot = q * engine::Quaternion::AngleAxis(e / radialLength * 180 + 180, right);
  const engine::Quaternion endRot = q * AboutRight(e);
  if (directPoses) {
    topTrack.Get()->GetTransform().SetPosition(topPos);
    bottomTrack.Get()->GetTransform().SetPosition(bottomPos);
    startTrack.Get()->GetTransform().SetRotation(startRot);
    endTrack.Get()->GetTransform().SetRotation(endRot);
  } else {
    topTrack.Get()->MovePosition(topPos);
    bottomTrack.Get()->MovePosition(bottomPos);
    startTrack.Get()->MoveRotation(startRot);
    endTrack.Get()->MoveRotation(endRot);
  }
}

// Long runs belong to offsets from 0 to s - frac, short ones to s - frac up to s, so the offset
// alone tells which meshes are due. The jump lets the kinematic move that follows cover just
// delta: by the defaults, 1.3 plus 0.05 passes 1.314 and becomes 0.036, and the top track is
// shifted from 1.3 to -0.014, then moves 0.05 forward instead of 1.264 back.
void ConveyorLoop::Wrap(float delta) {
  const float s = segmentSpacing;
  const float a = currentOffset + delta;
  currentOffset = a;
  auto shift = [](engine::RigidBody* body, const engine::Vector3& by) {
    engine::Transform& t = body->GetTransform();
    t.SetPosition(t.Position() + by);
  };
  auto turn = [this](engine::RigidBody* body, float offset) {
    engine::Transform& t = body->GetTransform();
    t.SetRotation(engine::Quaternion::AngleAxis(offset / radialLength * 180, axis) * t.Rotation());
  };
  if (linearIsLong) {
    if (a < 0) {
      // pre is the distance to the limit, and pre + post is -s, the opposite of the shift below,
      // so held points do not jump with the track. The joints go first because WrapParts needs the
      // transforms from before the jump.
      const float pre = delta - a;
      const float post = -s - pre;
      WrapParts(topPart, startPart, pre, post, true);
      WrapParts(bottomPart, endPart, pre, post, true);
      currentOffset += s;
      shift(topTrack.Get(), axisForward * s);
      shift(bottomTrack.Get(), axisForward * -s);
    } else if (a > s - frac) {
      const float pre = delta - (a - (s - frac));
      const float post = s - pre;
      WrapParts(startPart, topPart, pre, post, false);
      WrapParts(endPart, bottomPart, pre, post, false);
      // Here the ends jump and not the straight runs, so currentOffset keeps its value.
      turn(startTrack.Get(), -s);
      turn(endTrack.Get(), -s);
    } else {
      return;
    }
    linearIsLong = false;
  } else {
    if (a > s) {
      const float pre = delta - (a - s);
      const float post = s - pre;
      WrapParts(topPart, endPart, pre, post, false);
      WrapParts(bottomPart, startPart, pre, post, false);
      currentOffset -= s;
      shift(topTrack.Get(), axisForward * -s);
      shift(bottomTrack.Get(), axisForward * s);
    } else if (a < s - frac) {
      const float pre = delta - (a - (s - frac));
      const float post = -s - pre;
      WrapParts(startPart, bottomPart, pre, post, true);
      WrapParts(endPart, topPart, pre, post, true);
      turn(startTrack.Get(), s);
      turn(endTrack.Get(), s);
    } else {
      return;
    }
    linearIsLong = true;
  }
  ShowMeshes();
}

// In each branch of Wrap, neither call's target is the other's current track, so a joint handed
// over by the first call is not carried again by the second.
void ConveyorLoop::WrapParts(const Part& current, const Part& next, float pre, float post, bool lowBound) {
  ForEachHandJoint([&](engine::ConfigurableJoint* joint) { WrapParts(joint, current, next, pre, post, lowBound); });
}

void ConveyorLoop::WrapParts(engine::ConfigurableJoint* joint, const Part& current, const Part& next, float pre,
                             float post, bool lowBound) {
  if (!joint || !current.body.Get() || joint->ConnectedBody() != current.body.Get()) return;
  joint->SetAutoConfigureConnectedAnchor(false);
  const engine::Vector3 a0 = joint->ConnectedAnchor();
  const engine::Vector3 a1 = current.Move(a0, pre + post);
  if (current.IsOutside(a1, lowBound) && next.body.Get()) {
    // Follows the point for pre, to where it is when the limit is reached. The next track does not
    // jump in this step and still has pre to travel, so its anchor is set back by pre and arrives
    // at the same place.
    const engine::Vector3 w = current.Transform().TransformPoint(current.Move(a0, pre));
    const engine::Vector3 local = next.Transform().InverseTransformPoint(w);
    joint->SetConnectedBody(next.body.Get());
    joint->SetConnectedAnchor(next.Move(local, -pre));
  } else {
    // Also taken when next has no body: the hand then stays on current, its anchor shifted against
    // the jump.
    joint->SetConnectedAnchor(a1);
  }
}

}  // namespace FloppetAPI
