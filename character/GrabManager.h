#pragma once
// What a figure's hands hold. The hand sensors report every grab joint made and removed; the
// manager turns these per-hand reports into per-object events for the level: the first hand of
// any figure to take an object tells its IGrabbable (OnGrab), the last hand of any figure to let
// go tells it again (OnRelease) and books the carried distance for the figure that let go. The
// class-wide queries answer whether anybody holds an object or anything inside it, and who; the
// forced release lets a level object pry itself out of every hand.
//
// Objects are kept by handle and id: a held object that is destroyed reads null, is skipped by
// every query, and its entry can still be dropped when the hand lets go.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Floppet;
class IGrabbable;

class GrabManager : public engine::Component {
 public:
  /// One held object: its handle (null once destroyed) and its id.
  struct Held {
    engine::Ref<engine::Object> object;
    uint64_t id = 0;
  };
  /// Where a held object was when its first hand took hold.
  struct StartPosition {
    engine::Ref<engine::Object> object;
    uint64_t id = 0;
    engine::Vector3 position;
  };
  /// A carry shorter than this (horizontal) is not booked.
  static constexpr float kMinCarry = 0.1f;

  /// One entry per hand grab of this figure (an object held by both hands stands twice).
  std::vector<Held> grabbedObjects;
  /// The figure (found among the parents at activation).
  engine::Ref<Floppet> floppet;
  /// Every active manager, in activation order.
  static std::vector<engine::Ref<GrabManager>> all;
  /// Start positions of the objects held by anybody.
  static std::vector<StartPosition> grabStartPositions;

  /// At least one hand holds something (destroyed entries included until they are dropped).
  bool hasGrabbed() const { return !grabbedObjects.empty(); }

  /// From a hand sensor after it made a joint. The first hand of anybody on `obj` tells its
  /// IGrabbable, stores its start position and, when `obj` is (part of) a figure, marks that
  /// figure as grabbed by this one.
  void ObjectGrabbed(engine::Object& obj);
  /// From a hand sensor before it removes a joint: drops one entry of the object with that id
  /// (alive or destroyed), then, when nobody holds it any more, tells its IGrabbable, books the
  /// carry and forgets its start position. An object this figure does not hold is ignored.
  void ObjectReleased(uint64_t objectId);
  void ObjectReleased(engine::Object& obj);
  /// A live held object is `item` or lies inside it (newest grab first).
  bool IsGrabbed(const engine::Object* item) const;
  /// The leg muscles' push on what the hands hold: force / (number of entries) as a continuous
  /// force on the body of every entry that has one (entries without a body still share).
  void DistributeForce(const engine::Vector3& force);
  /// The figure's reset: forgets every entry and releases each distinct object nobody else
  /// holds (once, even when both hands held it). The hand joints are released by the caller.
  void Reset();

  /// Anybody holds `item` or something inside it.
  static bool IsGrabbedAny(const engine::Object* item);
  /// The figure of the first manager holding `item` (or inside it), or null.
  static Floppet* GrabbedBy(const engine::Object* item);
  /// Every figure lets go of `item`; the hands that held it cannot grab for `delay` seconds.
  static void Release(const engine::Object* item, float delay);
  /// The first IGrabbable on `obj` or its parents, or null.
  static IGrabbable* FindGrabbable(engine::Object& obj);

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  static bool HeldByAnybody(uint64_t objectId);
  void CheckCarryEnd(uint64_t objectId, engine::Object* obj);
};
