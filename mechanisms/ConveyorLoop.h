#pragma once
// The belt of a conveyor, shared by Conveyor (a replicated node) and ConveyorBelt (a tween): an
// endless loop of identical items around two straight runs and two half-circle ends, shown by
// four kinematic track bodies ("top", "bottom", "start", "end") that each carry one combined mesh
// of many item copies. A straight run slides by at most one spacing and a half-circle end turns by
// at most one spacing; whenever one has moved a spacing it jumps back by exactly one spacing and
// swaps to a mesh with one item more or fewer, which the repeating items hide. Resting bodies ride
// on the tracks' kinematic moves; hands that hold a track are handed from track to track by
// rewriting their grab joints at each jump.
//
// The whole running state is `currentOffset` (c) and `linearIsLong`. Build() makes the tracks and
// meshes once; nothing is rebuilt while the belt runs.
#include <memory>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Component;
class ConfigurableJoint;
class Mesh;
class Object;
class RigidBody;
class Transform;
struct PhysicsMesh;
}  // namespace engine

namespace FloppetAPI {

class ConveyorLoop {
 public:
  /// The geometry of one track: the range of belt offsets that belong to it and how a point in
  /// its local frame moves along the belt.
  class Part {
   public:
    virtual ~Part() = default;
    const ConveyorLoop* belt = nullptr;
    engine::Ref<engine::RigidBody> body;
    float lowBound = 0;
    float upBound = 0;

    /// How far along the belt a local point of this track lies.
    virtual float ToOffset(const engine::Vector3& p) const = 0;
    /// The local point moved `d` along the belt.
    virtual engine::Vector3 Move(const engine::Vector3& p, float d) const = 0;
    /// The point's offset is below lowBound (checkLowerBound) or above upBound (otherwise).
    bool IsOutside(const engine::Vector3& p, bool checkLowerBound) const;
    engine::Transform& Transform() const;
  };
  /// A straight run: the offset is the distance along `forward`.
  class LinearPart : public Part {
   public:
    float ToOffset(const engine::Vector3& p) const override;
    engine::Vector3 Move(const engine::Vector3& p, float d) const override;
  };
  /// A half-circle end: the offset is the arc length from where the end takes items over from a
  /// straight run (the top of the circle) toward where it hands them on (the bottom).
  class RadialPart : public Part {
   public:
    float ToOffset(const engine::Vector3& p) const override;
    engine::Vector3 Move(const engine::Vector3& p, float d) const override;
  };

  // --- settings (level data) ---
  engine::Vector3 forward{0, 0, 1};
  engine::Vector3 right{1, 0, 0};
  engine::Ref<engine::Object> itemPrefab;
  /// Items around the whole loop; must be at least 1 (an odd count rounds down to an even loop).
  int segmentCount = 10;
  /// Distance between the centres of the two half-circle ends.
  float length = 5;
  /// Radius of the half-circle ends.
  float radius = 0.5f;
  /// Units per second at speed factor 1.
  float speed = 1;

  // --- derived when built ---
  engine::Vector3 up{0, 1, 0};
  engine::Vector3 axis{1, 0, 0};
  engine::Vector3 axisForward{0, 0, 1};
  float radialLength = 0;
  float totalLength = 0;
  float segmentSpacing = 0;
  float frac = 0;
  /// Items of the long straight mesh minus one, and of the short half-circle mesh.
  int linearCount = 0;
  int radialCount = 0;
  bool visible = false;

  // --- running state ---
  engine::Ref<engine::RigidBody> topTrack, bottomTrack, startTrack, endTrack;
  LinearPart topPart, bottomPart;
  RadialPart startPart, endPart;
  bool linearIsLong = true;
  float currentOffset = 0;
  std::shared_ptr<engine::Mesh> linearLong, linearShort, radialShort, radialLong;
  std::shared_ptr<engine::PhysicsMesh> linearLongCollision, linearShortCollision, radialShortCollision,
      radialLongCollision;

  /// Derives up, the world axes and R, T, s from the settings (no objects made).
  void ComputeGeometry(const engine::Transform& owner);
  /// Why these settings cannot make a belt ("" when they can): fewer than one item, a radius or
  /// length below zero, or too few items to close the loop around the straight runs.
  std::string Refusal() const;
  /// Builds the four tracks under `owner` and their meshes from the item template, then hides the
  /// template. Refused settings or a template without a mesh log an error with the owner as
  /// context and build nothing: the belt then never moves. Returns whether the belt was built.
  bool Build(engine::Component& owner);
  bool Built() const { return topTrack.Get() != nullptr; }

  /// Moves the belt by `delta` units (at most one wrap), then poses the tracks: by kinematic moves,
  /// or by setting their transforms at once with `directPoses` (a client showing the host's belt).
  void AdvanceArrays(float delta, bool directPoses);
  /// The wrap of one step: c += delta, and at most one jump with its grabs carried.
  void Wrap(float delta);
  /// Carries every figure's grabs on `current` across a jump (see the joint form).
  void WrapParts(const Part& current, const Part& next, float pre, float post, bool lowBound);
  /// One hand's grab joint: when connected to current's body, its anchor follows the jump
  /// (pre + post) and, when the held point leaves current's bounds, the joint moves to next's body
  /// at the point where it crossed the border, carried on by the rest of the step.
  static void WrapParts(engine::ConfigurableJoint* joint, const Part& current, const Part& next, float pre, float post,
                        bool lowBound);

  /// Copies of `source` placed by `initial`, then each by `delta` applied after the last.
  /// Normals follow the matrices without their translation; UVs are copied; the mesh is named
  /// after the source with "(Array)".
  static std::shared_ptr<engine::Mesh> CreateMeshArray(const engine::Mesh& source, int count,
                                                       const engine::Matrix4x4& initial, const engine::Matrix4x4& delta);

 private:
  engine::RigidBody& CreateBody(engine::Object& owner, const std::string& name);
  void ShowMeshes();
  engine::Quaternion AboutRight(float offset) const;
  engine::Object* owner_ = nullptr;
};

}  // namespace FloppetAPI
