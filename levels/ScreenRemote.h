#pragma once
// A grabbable remote that opens a screen while a player holds it: the tutorial video's remote
// and the hint's text remote. The host (or the offline game) opens and closes the screen; every
// machine replicates two flags, the remote shown and the screen open, and a client follows them.
#include "character/IGrabbable.h"
#include "engine/scene/Component.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace Multiplayer {
class NetBody;
}

namespace FloppetAPI {

class ScreenRemote : public engine::Component, public IGrabbable, public Multiplayer::INetBehavior {
 public:
  /// The body on the remote's object, taken when the scope starts replicating (or at first use
  /// offline).
  Multiplayer::NetBody* netBody = nullptr;
  Multiplayer::NetBody* Body();

  /// The screen this remote opens.
  virtual bool ScreenVisible() const = 0;
  virtual void ShowScreen() = 0;
  virtual void HideScreen() = 0;

  void OnGrab() override;
  void OnRelease() override;

  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return 2 * encoder.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool /*isMaster*/) override {}
  void ResetState(int /*checkpoint*/) override {}

 protected:
  bool RemoteShown();
  /// Shows what the two received flags say, touching only what differs.
  void Apply(bool remoteShown, bool screenOpen);

 private:
  Multiplayer::NetBoolEncoder encoder;
};

}  // namespace FloppetAPI
