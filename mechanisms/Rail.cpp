/*
 * Keeps the list of active rails and answers two questions about it: which segment follows
 * another, and which point of the track lies nearest to a position. Points become world points
 * once at build time, so the searches need no transforms. Project tries the neighbourhood of the
 * last known segment through Next, then falls back to the whole list.
 */
#include "mechanisms/Rail.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace FloppetAPI {

std::vector<Rail*> Rail::all;

namespace {

// Compares addresses without reading through the pointer, so a rail that has since been destroyed
// can still be asked about.
bool IsListed(const Rail* rail) { return rail && std::find(Rail::all.begin(), Rail::all.end(), rail) != Rail::all.end(); }

}  // namespace

Rail::~Rail() {
  // The list holds plain pointers, so a rail destroyed while listed must take itself out.
  if (listed_) std::erase(all, this);
}

void Rail::OnBuilt() {
  if (points.size() < 2) {
    refused_ = true;
    engine::Log::Error("A rail needs at least two points; this one stays off the track", GetObject().Name());
    return;
  }
  const engine::Transform& t = GetTransform();
  for (engine::Vector3& p : points) p = t.TransformPoint(p);
}

void Rail::OnActivated() {
  if (refused_ || listed_) return;
  all.push_back(this);
  listed_ = true;
}

void Rail::OnDeactivated() {
  if (!listed_) return;
  std::erase(all, this);
  listed_ = false;
}

void Rail::OnFirstFrame() {
  if (!start.Get() || !end.Get()) engine::Log::Error("Rail missing it's ends", GetObject().Name());
}

int Rail::SegmentCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }

bool Rail::Next(Rail*& rail, int& index, bool& forward) {
  const int last = rail ? rail->SegmentCount() - 1 : -1;
  if (rail && forward && index < last) {
    ++index;
    return true;
  }
  if (rail && !forward && index > 0) {
    --index;
    return true;
  }
  RailEnd* here = rail ? (forward ? rail->end.Get() : rail->start.Get()) : nullptr;
  RailEnd* there = here ? here->connectedTo.Get() : nullptr;
  Rail* next = there ? there->rail.Get() : nullptr;
  // A link to a rail that is off the network (refused, inactive) stops the track as no link does.
  if (!next || !IsListed(next) || next->SegmentCount() < 1) {
    rail = nullptr;
    index = -1;
    return false;
  }
  rail = next;
  // Arriving at the far end turns the walk round: a rail of 5 points entered by its end starts at
  // segment 3 and runs down to 0.
  forward = next->start.Get() == there;
  index = forward ? 0 : next->SegmentCount() - 1;
  return true;
}

void Rail::ProjectSegment(const engine::Vector3& worldPos, int index, float& bestDistSqr,
                          engine::Vector3& bestProjected, Rail*& bestRail, int& bestIndex) {
  const int count = static_cast<int>(points.size());
  if (count < 2 || index < 0 || index >= count) return;
  const engine::Vector3 a = points[index];
  const engine::Vector3 b = points[(index + 1) % count];
  const engine::Vector3 ab = b - a;
  const float len2 = engine::Vector3::Dot(ab, ab);
  // From (0,0,0) to (4,0,0), the position (1,0.5,0) gives t = 4 / 16 = 0.25, the point (1,0,0) and
  // a squared distance of 0.25. Two coinciding points give t = 0.
  float t = len2 > 0 ? engine::Vector3::Dot(worldPos - a, ab) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const engine::Vector3 p = a + ab * t;
  const engine::Vector3 d = p - worldPos;
  const float dist2 = engine::Vector3::Dot(d, d);
  if (dist2 < bestDistSqr) {
    bestDistSqr = dist2;
    bestProjected = p;
    bestRail = this;
    bestIndex = index;
  }
}

bool Rail::Project(const engine::Vector3& worldPos, engine::Vector3& projected, Rail*& rail, int& index) {
  float best = std::numeric_limits<float>::max();
  engine::Vector3 bestPoint;
  Rail* bestRail = nullptr;
  int bestIndex = -1;
  constexpr float kCapture2 = kCaptureRadius * kCaptureRadius;
  // A remembered position that is no longer on the network (its rail gone or the index out of
  // its range) is forgotten rather than read.
  if (!IsListed(rail) || index < 0 || index >= rail->SegmentCount()) rail = nullptr;
  // A hit near the last segment settles it, even if a rail elsewhere is closer, so a vehicle is
  // not pulled onto a track it merely passes.
  if (rail) {
    rail->ProjectSegment(worldPos, index, best, bestPoint, bestRail, bestIndex);
    for (bool forward : {true, false}) {
      Rail* r = rail;
      int i = index;
      bool dir = forward;
      for (int step = 0; step < kLocalSteps && Next(r, i, dir); ++step)
        r->ProjectSegment(worldPos, i, best, bestPoint, bestRail, bestIndex);
    }
    if (best > kCapture2) rail = nullptr;
  }
  if (!rail) {
    // Any best left from the local search is beyond the capture radius, so it cannot hide a valid
    // hit here.
    for (Rail* r : all)
      for (int i = 0; i < r->SegmentCount(); ++i) r->ProjectSegment(worldPos, i, best, bestPoint, bestRail, bestIndex);
  }
  if (best <= kCapture2) {
    rail = bestRail;
    index = bestIndex;
    projected = bestPoint;
    return true;
  }
  rail = nullptr;
  index = -1;
  projected = engine::Vector3::zero();
  return false;
}

}  // namespace FloppetAPI
