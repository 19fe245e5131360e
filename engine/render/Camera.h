#pragma once
// A camera on an object: it looks along its object's forward axis (+z) with y up, in the game's
// left-handed axes, so a point at +x appears on the right. Perspective or orthographic, with a
// normalised viewport rectangle on its target (the screen or a render texture), a per-layer
// culling mask and cull distances, clear flags, an optional custom (e.g. off-centre) projection,
// screen effects, and the hooks its object's components receive around each of its renders
// (OnCameraPreCull, OnCameraPreRender, OnCameraPostRender).
//
// Viewport points: (0, 0) the lower-left and (1, 1) the upper-right corner of the camera's
// rectangle, z the distance in front of the camera. Screen points are pixels of the target.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/Ray.h"
#include "engine/render/ScreenEffects.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class DepthTextureMode : uint32_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

class Camera : public Component {
 public:
  Camera();

  float FieldOfView() const { return fov_; }
  void SetFieldOfView(float f) { fov_ = f; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float n) { near_ = n; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float f) { far_ = f; }
  bool Orthographic() const { return ortho_; }
  void SetOrthographic(bool o) { ortho_ = o; }
  /// Half the view's height in world units (orthographic).
  float OrthographicSize() const { return orthoSize_; }
  void SetOrthographicSize(float s) { orthoSize_ = s; }
  /// Width over height of the camera's pixel rectangle unless set explicitly.
  float Aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_.reset(); }

  /// Normalised viewport rectangle on the target.
  Rect GetRect() const { return rect_; }
  void SetRect(const Rect& r);
  Rect PixelRect() const;
  int PixelWidth() const { return static_cast<int>(PixelRect().width); }
  int PixelHeight() const { return static_cast<int>(PixelRect().height); }
  /// Cameras render in increasing depth order.
  float Depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t m) { cullingMask_ = m; }
  /// Per layer: renderers farther than this are culled; 0 means the far plane.
  const std::array<float, 32>& LayerCullDistances() const { return layerCull_; }
  void SetLayerCullDistances(const std::array<float, 32>& d) { layerCull_ = d; }
  /// Distances measured from the camera position (true) or along the view axis (false).
  bool LayerCullSpherical() const { return cullSpherical_; }
  void SetLayerCullSpherical(bool s) { cullSpherical_ = s; }

  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }

  /// Render into a texture instead of the screen (nullptr: the screen).
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> rt);
  /// Two colour targets at once (the second receives the shaders' second output); the depth
  /// buffer is the first target's.
  void SetTargetBuffers(std::shared_ptr<RenderTexture> color0, std::shared_ptr<RenderTexture> color1);
  const std::shared_ptr<RenderTexture>& SecondTarget() const { return target2_; }

  uint32_t GetDepthTextureMode() const { return depthMode_; }
  void SetDepthTextureMode(uint32_t m) { depthMode_ = m; }
  bool AllowHDR() const { return hdr_; }
  void SetAllowHDR(bool on) { hdr_ = on; }
  bool AllowMSAA() const { return msaa_; }
  void SetAllowMSAA(bool on) { msaa_ = on; }
  /// Draws only user-interface batches (Renderer::IsUiBatch) of its culling mask, nothing of the
  /// world on the same layers: the camera a screen-space canvas draws through.
  bool UiOnly() const { return uiOnly_; }
  void SetUiOnly(bool on) { uiOnly_ = on; }
  /// Draws every material with `shader` instead of its own (properties kept); with a tag, only
  /// materials that carry that tag are drawn, and the others are skipped.
  void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag = {});
  void ResetReplacementShader();
  const std::shared_ptr<Shader>& ReplacementShader() const { return replacement_; }
  const std::string& ReplacementTag() const { return replacementTag_; }
  ScreenEffects& Effects() { return effects_; }
  const ScreenEffects& Effects() const { return effects_; }

  // --- matrices ---
  /// The custom projection when one is set, else the standard one from fov/ortho, near, far, aspect.
  Matrix4x4 ProjectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m) { customProjection_ = m; }
  /// Back to the projection computed from the camera's settings.
  void ResetProjectionMatrix() { customProjection_.reset(); }
  bool HasCustomProjection() const { return customProjection_.has_value(); }
  Matrix4x4 NonJitteredProjectionMatrix() const { return nonJittered_.value_or(ProjectionMatrix()); }
  void SetNonJitteredProjectionMatrix(const Matrix4x4& m) { nonJittered_ = m; }
  void ResetNonJitteredProjectionMatrix() { nonJittered_.reset(); }
  /// The projection from the settings alone.
  Matrix4x4 StandardProjectionMatrix() const;
  /// World to view space, where the camera looks down -z as the projections expect.
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }

  // --- points and rays ---
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToWorldPoint(const Vector3& v) const;
  Vector3 WorldToScreenPoint(const Vector3& p) const;
  Vector3 ScreenToWorldPoint(const Vector3& s) const;
  Vector3 ScreenToViewportPoint(const Vector3& s) const;
  Vector3 ViewportToScreenPoint(const Vector3& v) const;
  Ray ViewportPointToRay(const Vector3& v) const;
  Ray ScreenPointToRay(const Vector3& s) const;
  /// The six planes of the view volume (xyz normal pointing inside, w distance).
  std::array<Vector4, 6> FrustumPlanes() const;
  bool IsInView(const Bounds& b) const;

  /// Renders this camera now (also when disabled), as the frame loop would.
  void Render();

  /// The enabled camera tagged "MainCamera", else nullptr.
  static Camera* Main();
  /// Every active and enabled camera, in render order.
  static std::vector<Camera*> AllCameras();

 private:
  float fov_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool ortho_ = false;
  float orthoSize_ = 5.0f;
  std::optional<float> aspect_;
  Rect rect_{0, 0, 1, 1};
  float depth_ = 0.0f;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  std::array<float, 32> layerCull_{};
  bool cullSpherical_ = false;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.19f, 0.3f, 0.47f, 1.0f};
  std::shared_ptr<RenderTexture> target_;
  std::shared_ptr<RenderTexture> target2_;
  uint32_t depthMode_ = 0;
  bool hdr_ = false;
  bool msaa_ = false;
  bool uiOnly_ = false;
  ScreenEffects effects_;
  std::shared_ptr<Shader> replacement_;
  std::string replacementTag_;
  std::optional<Matrix4x4> customProjection_;
  std::optional<Matrix4x4> nonJittered_;
};

}  // namespace engine
