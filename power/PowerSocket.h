#pragma once
// The end of a source or load fixed in the level, into which players push wire plugs. Every
// active socket is listed in activation order; a socket is named on the wire by the scene id of
// the network identity on its object (0 stands for no socket, so such a socket cannot be
// replicated and says so when it activates). Main thread only.
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "power/CircuitConnector.h"

class PowerSocket : public CircuitConnector {
 public:
  /// Capture radius of Scan (default 1).
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  /// Exponent of the capture score (default 1).
  float Power() const { return power_; }
  void SetPower(float p) { power_ = p; }
  float SpringAlign() const { return springAlign_; }
  void SetSpringAlign(float s) { springAlign_ = s; }
  float SpringSnap() const { return springSnap_; }
  void SetSpringSnap(float s) { springSnap_ = s; }
  bool ShowDebug() const { return showDebug_; }
  void SetShowDebug(bool on) { showDebug_ = on; }
  /// The scene id of the object's network identity, taken at activation.
  unsigned SceneId() const { return sceneId_; }

  /// Every active socket, in order of activation.
  static std::vector<PowerSocket*> All();
  /// Capture score of this socket for a plug at `pos`: (1 - d / radius) ^ power, or a negative
  /// value outside the radius.
  float Score(const engine::Vector3& pos) const;
  /// The socket with the strictly highest score (the earlier one keeps a tie; a score of exactly
  /// 0 never wins), occupied or not; null when none is in reach.
  static PowerSocket* Scan(const engine::Vector3& pos);
  /// The first active socket with that scene id; null for 0 or an unknown id.
  static PowerSocket* FindById(unsigned sceneId);

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void Debug(std::string_view label) const;

  float radius_ = 1.0f;
  float power_ = 1.0f;
  float springAlign_ = 10.0f;
  float springSnap_ = 10.0f;
  bool showDebug_ = false;
  unsigned sceneId_ = 0;
};
