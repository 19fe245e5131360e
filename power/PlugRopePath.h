#pragma once
// What wires and hoses share about the rope between two plugs: its path leaves each plug
// straight back along the plug's axis for `lead` before it follows the rope's own handles, and
// a plug counts as held while a hand holds the plug or one of the two bones next to it.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace plug_rope {

/// How far the rope runs straight back from a plug before it follows its own handles.
constexpr float kLeadLength = 2.0f;

/// Where the rope is fixed on a plug: its fix point, else the plug itself.
template <typename Plug>
engine::Vector3 FixPoint(const Plug& plug) {
  const engine::Object* fix = plug.RopeFixPoint().Get();
  return (fix ? *fix : plug.GetObject()).GetTransform().Position();
}

/// The start plug's fix point and `lead` behind it, the handles, then the end plug's two points
/// in the other order; a missing plug adds nothing.
template <typename Plug>
std::vector<engine::Vector3> Path(const Plug* start, const std::vector<engine::Vector3>& handles, const Plug* end,
                                  float lead) {
  std::vector<engine::Vector3> out;
  out.reserve(handles.size() + 4);
  if (start) {
    const engine::Vector3 p = FixPoint(*start);
    out.push_back(p);
    out.push_back(p - start->AlignmentForward() * lead);
  }
  out.insert(out.end(), handles.begin(), handles.end());
  if (end) {
    const engine::Vector3 p = FixPoint(*end);
    out.push_back(p - end->AlignmentForward() * lead);
    out.push_back(p);
  }
  return out;
}

/// The plug's object and the bones `first` and `second` (those that exist).
inline std::vector<engine::Ref<engine::Object>> Grablist(engine::Object& plug,
                                                         const std::vector<engine::Ref<engine::Object>>& bones,
                                                         int first, int second) {
  std::vector<engine::Ref<engine::Object>> out{engine::Ref<engine::Object>(&plug)};
  const int n = static_cast<int>(bones.size());
  for (int i : {first, second})
    if (i >= 0 && i < n && bones[static_cast<size_t>(i)]) out.push_back(bones[static_cast<size_t>(i)]);
  return out;
}

}  // namespace plug_rope
