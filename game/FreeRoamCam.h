#pragma once
// The free-roam camera: a keyboard-and-mouse developer and photo camera. In a level the player
// has passed, F8 takes the screen over through the screen-effects director's override camera and
// flies freely (W/S/A/D/Q/Z, mouse look, wheel zoom); the number keys set up to nine camera key
// frames that steer the camera while a replay plays, Space flies from key 1 to key 2, F6 and
// Ctrl+Shift+T change the time scale, and F9 in one's own user level writes its thumbnail.
#include <array>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

/// The keys and mouse of one rendered frame as the free-roam camera reads them.
struct FreeRoamInput {
  bool f6 = false, f8 = false, f9 = false;
  bool slowMotion = false;  ///< T went down with left Shift and left Control held
  bool fogLess = false, fogMore = false;  ///< Comma / Period went down
  std::array<bool, 10> digit{};  ///< number-row key i went down
  bool space = false;
  bool shift = false;        ///< either Shift held
  bool figureKey = false;    ///< either Control or Tab held
  bool forward = false, back = false, right = false, left = false, up = false, down = false;
  float scroll = 0.0f;       ///< the wheel's vertical travel
  bool middle = false;       ///< middle button held
  float mouseX = 0.0f, mouseY = 0.0f;
  static FreeRoamInput FromInput();
};

class FreeRoamCam : public engine::Component {
 public:
  static constexpr int kKeyFrames = 9;
  static constexpr int kThumbnailWidth = 1024;
  static constexpr int kThumbnailHeight = 576;
  static constexpr float kMinFov = 5.0f, kMaxFov = 120.0f, kDefaultFov = 60.0f, kDefaultNear = 0.05f;
  static constexpr float kMaxPitch = 89.0f;

  struct CameraKeyFrame {
    float frame = 0.0f;  ///< replay frame the key was set at; negative: unset
    bool targetFocus = false;
    bool floppetRelative = false;
    engine::Vector3 pos;
    engine::Vector3 targetPos;
    engine::Quaternion rot = engine::Quaternion::identity();
  };

  engine::Camera* cam = nullptr;
  float duration = 10.0f;
  float animationPhase = 1.0f;
  bool allowFreeRoam = false;
  std::array<CameraKeyFrame, kKeyFrames> keyframes{};

  void OnActivated() override;
  void FrameTick() override;
  /// One rendered frame with the given input and unscaled frame time.
  void Tick(const FreeRoamInput& in, float unscaledDt);

  void ResetKeyFrames();
  /// Places this object between `prev` and `key` at `t`.
  void SyncCamera(const CameraKeyFrame& key, const CameraKeyFrame& prev, float t);
  /// Renders `camera` once into a 1024 x 576 picture and writes it as a PNG to `path`.
  static bool CaptureThumbnail(engine::Camera& camera, const std::string& path);

 private:
  void ToggleFlight();
  void SetKey(int index, const FreeRoamInput& in);
  void SyncOverlay();
  bool FollowReplayPath();
  bool RunTwoKeyAnimation(const FreeRoamInput& in, float unscaledDt);
  void Fly(const FreeRoamInput& in, float unscaledDt);
  void Thumbnail();
};
