/*
 * Resets an object tree in two recursive passes, picking out the components of each object by
 * interface.
 */
#include "core/level/ResetWalk.h"

#include "core/IReset.h"
#include "core/level/IPostReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace {

template <typename I, typename F>
void ForEachUnder(engine::Object& o, F&& f) {
  for (auto& c : o.Components())
    if (auto* i = engine::ComponentCast<I>(c.get())) f(*i);
  for (engine::Object* child : o.Children()) ForEachUnder<I>(*child, f);
}

}  // namespace

void ResetUnder(engine::Object& root, int checkpoint) {
  ForEachUnder<IReset>(root, [checkpoint](IReset& r) { r.ResetState(checkpoint); });
  // Starts only once the first walk is complete, so PostResetState can rely on ResetState having
  // run everywhere.
  ForEachUnder<IPostReset>(root, [checkpoint](IPostReset& r) { r.PostResetState(checkpoint); });
}
