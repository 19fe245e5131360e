#pragma once
// The contract of every replicated component. A scope's state on the wire is the plain
// concatenation of what each behaviour of each identity writes, in a fixed order on both peers,
// with no header or length per behaviour: every read consumes exactly the bits the matching write
// produced, and the layout depends only on configuration both peers share.
#include <cstdint>

namespace Multiplayer {

class NetIdentity;
class NetStream;
class NetStreamWriter;

class INetBehavior {
 public:
  virtual ~INetBehavior() = default;

  /// Once when the scope starts replicating: keep the identity and register events here, always
  /// in the same order on every peer (the order gives the event ids).
  virtual void StartNetwork(NetIdentity& identity) = 0;
  /// Appends the component's full state.
  virtual void CollectState(NetStream& stream) = 0;
  /// Appends the component's full state within a frame that a writer collects, exactly the bits
  /// CollectState(NetStream&) appends. The default hands the writer's stream to that; components
  /// that write many fields (a body's pose) write them through the writer instead.
  virtual void CollectStateInto(NetStreamWriter& writer);
  /// Collects a run of a frame's identities: `first` (before `end`, both in the scope's list)
  /// is this component's identity, of which it is the only behaviour. Appends the state of that
  /// identity as CollectStateInto does and returns the identity after it. A component of which a
  /// level holds many (a body's pose) may go on with the identities that follow whose only
  /// behaviour is of its very type, in one call (NetStateRun.h), and returns the first identity
  /// it did not collect; the bits are those of collecting each identity on its own.
  virtual NetIdentity* const* CollectStateRun(NetStreamWriter& writer, NetIdentity* const* first, NetIdentity* const* end);
  /// Reads its part of both full states (advancing both cursors) and shows the blend at `mix` 0..1.
  virtual void ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) = 0;
  /// Reads its part of one full state and shows it.
  virtual void ApplyState(NetStream& state) = 0;
  /// Reads its part of the base `state0` (null: the component's default stands for it) and of
  /// `state1`, and appends the change to `delta`.
  virtual void CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) = 0;
  /// Reads its part of `state0` (when present) and of `delta`, appends the resulting full state.
  virtual void AddDelta(NetStream* state0, NetStream& delta, NetStream& result) = 0;
  /// The largest number of bits CalculateDelta can append.
  virtual int CalculateMaxDeltaSizeInBits() = 0;
  /// True where this peer simulates the object; false where it only shows received states.
  virtual void SetMaster(bool isMaster) = 0;
  /// Back to the level's state for that checkpoint.
  virtual void ResetState(int checkpoint) = 0;
};

}  // namespace Multiplayer
