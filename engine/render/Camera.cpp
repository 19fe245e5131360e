#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// View space of the projections looks down -z; the game's cameras look along +z.
const Matrix4x4 kFlipZ = Matrix4x4::Scale({1, 1, -1});

}  // namespace

Camera::Camera() = default;

void Camera::SetRect(const Rect& r) {
  float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
  float x1 = Mathf::Clamp01(r.xMax()), y1 = Mathf::Clamp01(r.yMax());
  // A rectangle entirely off the target keeps its place so it draws nothing.
  if (r.xMin() >= 1.0f || r.yMin() >= 1.0f || r.xMax() <= 0.0f || r.yMax() <= 0.0f) {
    rect_ = r;
    return;
  }
  rect_ = Rect::MinMax(x0, y0, x1, y1);
}

Rect Camera::PixelRect() const {
  float w, h;
  if (target_) {
    w = static_cast<float>(target_->Width());
    h = static_cast<float>(target_->Height());
  } else if (RenderSystem* rs = RenderSystem::TryInstance()) {
    w = static_cast<float>(rs->ScreenWidth());
    h = static_cast<float>(rs->ScreenHeight());
  } else {
    w = 1280.0f;
    h = 720.0f;
  }
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  Rect p = PixelRect();
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> rt) {
  target_ = std::move(rt);
  target2_.reset();
}

void Camera::SetTargetBuffers(std::shared_ptr<RenderTexture> c0, std::shared_ptr<RenderTexture> c1) {
  target_ = std::move(c0);
  target2_ = std::move(c1);
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
  replacement_ = std::move(shader);
  replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
  replacement_.reset();
  replacementTag_.clear();
}

Matrix4x4 Camera::StandardProjectionMatrix() const {
  float a = Aspect();
  if (ortho_) return Matrix4x4::Ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, near_, far_);
  return Matrix4x4::Perspective(fov_, a, near_, far_);
}

Matrix4x4 Camera::ProjectionMatrix() const { return customProjection_.value_or(StandardProjectionMatrix()); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  Matrix4x4 camToWorld = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one());
  return kFlipZ * camToWorld.Inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(p);
  Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
  float w = clip.w != 0.0f ? clip.w : 1e-20f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  Matrix4x4 invP = ProjectionMatrix().Inverse();
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  // Two points of the pixel's line of sight in view space, at the near and far ends of clip space;
  // the wanted point lies on that line at the given distance in front (works for any projection).
  Vector3 a = invP.MultiplyPoint({nx, ny, -1.0f});
  Vector3 b = invP.MultiplyPoint({nx, ny, 1.0f});
  float da = -a.z, db = -b.z;
  float t = std::fabs(db - da) > 1e-12f ? (v.z - da) / (db - da) : 0.0f;
  Vector3 view = Vector3::LerpUnclamped(a, b, t);
  return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = PixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Vector3 a = ViewportToWorldPoint({v.x, v.y, near_});
  Vector3 b = ViewportToWorldPoint({v.x, v.y, near_ + 1.0f});
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

std::array<Vector4, 6> Camera::FrustumPlanes() const {
  // Gribb-Hartmann extraction from the world-to-clip matrix.
  Matrix4x4 m = ProjectionMatrix() * WorldToCameraMatrix();
  Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  std::array<Vector4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& q : p) {
    float len = Vector3(q.x, q.y, q.z).Magnitude();
    if (len > 0.0f) q = q / len;
  }
  return p;
}

bool Camera::IsInView(const Bounds& b) const {
  for (const Vector4& p : FrustumPlanes()) {
    Vector3 n{p.x, p.y, p.z};
    float r = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
    if (Vector3::Dot(n, b.center) + p.w + r < 0.0f) return false;
  }
  return true;
}

void Camera::Render() { RenderSystem::Instance().RenderCamera(*this); }

Camera* Camera::Main() {
  for (Camera* c : AllCameras())
    if (c->GetObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  if (!Engine::HasInstance()) return out;
  for (Camera* c : Engine::Instance().FindObjectsOfType<Camera>())
    if (c->Enabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  return out;
}

}  // namespace engine
