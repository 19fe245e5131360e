#pragma once
// The run collect of a component type (INetBehavior::CollectStateRun). A level holds many
// identities whose only behaviour is of one type (its bodies); collecting them in one call keeps
// the frame's cursor in this function's registers instead of handing it through a virtual call
// per identity, and the component's own code inlines into the loop.
//
// The loop is compiled twice: for the instructions every processor of the target has, and, on
// x86-64, once more for the wider set most of them have (AVX2 with BMI1/2: three-operand
// vector forms, shifts by a register count without the count register; MOVBE: a byte-swapping
// store), which runs where the processor has it. The wide loop quantises runs of poses eight
// at a time (NetPoseBatch), the baseline one body by body. Both are the same operations on the
// same values (no fused multiply-add, no other rounding), so the bits of a frame do not depend
// on which one ran.
#include <concepts>
#include <typeinfo>

#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetPoseBatch.h"
#include "multiplayer/NetStreamWriter.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define FLOPPET_NET_WIDE_RUNS 1
#endif

namespace Multiplayer {

namespace NetStateRunDetail {
/// Whether T (exactly, not a type derived from it) is the identity's only behaviour: only then
/// are its state's bits T's own. The type objects' addresses are compared: one object per type
/// in a program linked as one; where a type had two, a run would merely end early.
template <typename T>
bool OnlyBehaviourIs(const NetIdentity& id) {
  if (id.behaviors.size() != 1) return false;
  // Through a reference: an identity's behaviours are never null, and typeid of a dereferenced
  // pointer would test for null on every identity of the run.
  const INetBehavior& b = *id.behaviors.front();
  return &typeid(b) == &typeid(T);
}
template <typename T>
T& OnlyBehaviour(const NetIdentity& id) {
  return static_cast<T&>(*id.behaviors.front());
}

/// A component whose state is most often one pose (CollectPoseState's fields) says so, and a
/// run of them quantises their poses eight at a time (NetPoseBatch):
///   bool PoseState(NetPoseSource& pose): the pose and its setting, or false where
///     CollectStateInto writes something else for this one;
/// and, to keep what was sent,
///   void PoseCollected(const NetQuaternion& rotation): the rotation as quantised.
template <typename T>
concept CollectsPoses = requires(T& t, NetPoseSource& pose) {
  { t.T::PoseState(pose) } -> std::same_as<bool>;
};
template <typename T>
concept KeepsCollectedPoses = requires(T& t, const NetQuaternion& rotation) { t.T::PoseCollected(rotation); };

/// The loop of a run of poses: poses join the batch until it is full, the run ends, a pose of
/// another setting comes (it starts the next batch) or a body writes itself (after the batch).
/// The batch is written in one place only: the loop stays small enough for the writer's cursor
/// to stay in registers.
template <CollectsPoses T>
[[gnu::always_inline]] inline NetIdentity* const* CollectPoseRun(NetStreamWriter& frame, NetIdentity* const* first, NetIdentity* const* end) {
  NetStreamWriter run(frame.Stream());
  NetPoseBatch batch;
  T* held[NetPoseBatch::kSize];
  NetIdentity* const* id = first;
  bool more = true;  // whether *id is the run's next body, not yet collected
  const auto step = [&] { more = ++id != end && OnlyBehaviourIs<T>(**id); };
  while (more) {
    T* writesItself = nullptr;
    do {
      T& body = OnlyBehaviour<T>(**id);
      if (!body.T::PoseState(batch.Next())) [[unlikely]] {
        writesItself = &body;
        break;
      }
      if (!batch.NextJoins()) [[unlikely]] {
        // A pose of another setting is asked again, for the next batch; one that does not
        // pack writes itself.
        if (batch.Count() == 0) writesItself = &body;
        break;
      }
      held[batch.Count()] = &body;
      batch.Add();
      step();
    } while (more && !batch.Full());
    if (batch.Count()) {
      if constexpr (KeepsCollectedPoses<T>) {
        NetQuaternion rotations[NetPoseBatch::kSize];
        batch.WriteAll(run, rotations);
        for (int i = 0; i < batch.Count(); ++i) held[i]->T::PoseCollected(rotations[i]);
      } else {
        batch.WriteAll(run);
      }
      batch.Clear();
    }
    if (writesItself) {
      writesItself->T::CollectStateInto(run);
      step();
    }
  }
  run.Finish();
  return id;
}

/// The loop of a run whose first identity is a T alone, up to the first identity that is not.
template <typename T>
[[gnu::always_inline]] inline NetIdentity* const* CollectRun(NetStreamWriter& frame, NetIdentity* const* first, NetIdentity* const* end) {
  // The frame's cursor moves into a writer of this function's own, which nothing outside sees.
  NetStreamWriter run(frame.Stream());
  NetIdentity* const* id = first;
  do {
    OnlyBehaviour<T>(**id).T::CollectStateInto(run);
  } while (++id != end && OnlyBehaviourIs<T>(**id));
  run.Finish();
  return id;
}

template <typename T>
[[gnu::flatten]] NetIdentity* const* CollectRunBaseline(NetStreamWriter& frame, NetIdentity* const* first, NetIdentity* const* end) {
  return CollectRun<T>(frame, first, end);
}

/// Which compiled loop runs take.
enum class RunCode { Baseline, Wide };
/// Whether this processor runs the wide loop (false where it is not compiled).
bool WideRunsSupported();
/// The loop runs take: the wide one where supported, unless a test chose the baseline.
RunCode ChosenRunCode();
/// Makes runs take `code` (Wide only where supported; otherwise the baseline) and returns the
/// previous choice. For tests that compare the two loops.
RunCode ChooseRunCode(RunCode code);

#if FLOPPET_NET_WIDE_RUNS
/// Poses go in batches only here: eight lanes of shuffles, blends and widening take single
/// instructions with the wide set and many without it (the batch ran four times slower than
/// the body-by-body loop on the baseline set).
template <typename T>
[[gnu::flatten, gnu::target("avx2,bmi,bmi2,popcnt,movbe")]] NetIdentity* const* CollectRunWide(NetStreamWriter& frame, NetIdentity* const* first,
                                                                                           NetIdentity* const* end) {
  if constexpr (CollectsPoses<T>) return CollectPoseRun<T>(frame, first, end);
  else return CollectRun<T>(frame, first, end);
}
#endif
}  // namespace NetStateRunDetail

/// For a component T's CollectStateRun override: collects `*first` and the identities after it
/// whose only behaviour is a T, each by T's own CollectStateInto (a call the compiler sees, so
/// T's should be inline), and returns the first identity not collected. An identity of a type
/// derived from T (which may collect other fields) ends the run, the first one too: it is
/// collected on its own through its own override.
template <typename T>
NetIdentity* const* CollectStateRunOf(NetStreamWriter& frame, NetIdentity* const* first, NetIdentity* const* end) {
  using namespace NetStateRunDetail;
  if (!OnlyBehaviourIs<T>(**first)) {
    (*first)->behaviors.front()->CollectStateInto(frame);
    return first + 1;
  }
#if FLOPPET_NET_WIDE_RUNS
  if (ChosenRunCode() == RunCode::Wide) return CollectRunWide<T>(frame, first, end);
#endif
  return CollectRunBaseline<T>(frame, first, end);
}

}  // namespace Multiplayer
