/*
 * Turns finger callbacks into a list of touches that is rebuilt by each Sample. Pending entries
 * carry a finger's state from one sample to the next and are dropped once their end has been
 * listed.
 */
#include "engine/input/Touches.h"

#include <algorithm>

namespace engine {

// The pointer refers into the sampled list, so it is valid only until the next Sample or Clear.
const Touch* Touches::Find(int64_t fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

Touches::Pending* Touches::FindPending(int64_t fingerId) {
  // Ended entries are passed over, so a finger id reused before the next sample gets an entry of
  // its own.
  for (Pending& p : pending_)
    if (p.fingerId == fingerId && !p.ended) return &p;
  return nullptr;
}

void Touches::OnDown(int64_t fingerId, Vector2 position, float pressure) {
  if (Pending* p = FindPending(fingerId)) {  // a second down without an up: treat as a move
    p->position = position;
    p->pressure = pressure;
    return;
  }
  pending_.push_back(
      Pending{fingerId, position, position, pressure, true, false, false, false, 0.0});
}

void Touches::OnMove(int64_t fingerId, Vector2 position, float pressure) {
  if (Pending* p = FindPending(fingerId)) {
    p->position = position;
    p->pressure = pressure;
  }
}

void Touches::OnUp(int64_t fingerId, Vector2 position, bool canceled) {
  if (Pending* p = FindPending(fingerId)) {
    p->position = position;
    p->ended = true;
    p->canceled = canceled;
  }
}

void Touches::Sample(double now) {
  touches_.clear();
  for (Pending& p : pending_) {
    Touch t;
    t.fingerId = p.fingerId;
    t.position = p.position;
    t.pressure = p.pressure;
    // The start time is that of the first sample to list the touch; later samples repeat it.
    if (p.began) p.startTime = now;
    t.startTime = p.startTime;
    t.deltaPosition = p.began ? Vector2::zero() : p.position - p.lastSampled;
    if (p.began)  // a tap that also ended reports Began now and Ended at the next sample
      t.phase = TouchPhase::Began;
    else if (p.ended)
      t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else
      t.phase = t.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    p.lastSampled = p.position;
    // A quick tap is Began here, so it stays pending with ended set; the next sample lists it as
    // Ended and the erase below removes it.
    p.reported = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.began = false;
    touches_.push_back(t);
  }
  std::erase_if(pending_, [](const Pending& p) { return p.reported; });
}

void Touches::Clear() {
  pending_.clear();
  touches_.clear();
}

}  // namespace engine
