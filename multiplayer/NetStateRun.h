#pragma once
// The run collect of a component type (INetBehavior::CollectStateRun). A level holds many
// identities whose only behaviour is of one type (its bodies); collecting them in one call keeps
// the frame's cursor in this function's registers instead of handing it through a virtual call
// per identity, and the component's own code inlines into the loop.
#include <typeinfo>

#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

namespace NetStateRunDetail {
/// Whether T (exactly, not a type derived from it) is the identity's only behaviour: only then
/// are its state's bits T's own. The type objects' addresses are compared: one object per type
/// in a program linked as one; where a type had two, a run would merely end early.
template <typename T>
bool OnlyBehaviourIs(const NetIdentity& id) {
  return id.behaviors.size() == 1 && &typeid(*id.behaviors.front()) == &typeid(T);
}
template <typename T>
T& OnlyBehaviour(const NetIdentity& id) {
  return static_cast<T&>(*id.behaviors.front());
}
}  // namespace NetStateRunDetail

/// For a component T's CollectStateRun override: collects `*first` and the identities after it
/// whose only behaviour is a T, each by T's own CollectStateInto (a call the compiler sees, so
/// T's should be inline), and returns the first identity not collected. An identity of a type
/// derived from T (which may collect other fields) ends the run, the first one too: it is
/// collected on its own through its own override.
template <typename T>
[[gnu::flatten]] NetIdentity* const* CollectStateRunOf(NetStreamWriter& frame, NetIdentity* const* first, NetIdentity* const* end) {
  using NetStateRunDetail::OnlyBehaviourIs;
  if (!OnlyBehaviourIs<T>(**first)) {
    (*first)->behaviors.front()->CollectStateInto(frame);
    return first + 1;
  }
  // The frame's cursor moves into a writer of this function's own, which nothing outside sees.
  NetStreamWriter run(frame.Stream());
  NetIdentity* const* id = first;
  do {
    NetStateRunDetail::OnlyBehaviour<T>(**id).T::CollectStateInto(run);
  } while (++id != end && OnlyBehaviourIs<T>(**id));
  run.Finish();
  return id;
}

}  // namespace Multiplayer
