// The headless device: draws nothing, but keeps the pixels of the screen and of every render
// texture on the CPU so clears, blits of textures, copies and read-backs behave as on a GPU.
#include <algorithm>
#include <map>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Surface {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  void Resize(int width, int height) {
    w = width;
    h = height;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  }
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * w + x) * 4; }
};

class NullDevice final : public RenderDevice {
 public:
  NullDevice(int w, int h) { screen_.Resize(w, h); }
  bool IsNull() const override { return true; }
  int ScreenWidth() const override { return screen_.w; }
  int ScreenHeight() const override { return screen_.h; }

  void SetTarget(RenderTexture* c0, RenderTexture*, int x, int y, int w, int h) override {
    target_ = c0 ? Find(*c0) : &screen_;
    vx_ = x, vy_ = y, vw_ = w, vh_ = h;
  }
  void Clear(bool color, bool, const Color& c) override {
    if (!color || !target_) return;
    Color32 b = Color32::FromColor(c);
    for (int y = std::max(0, vy_); y < std::min(target_->h, vy_ + vh_); ++y)
      for (int x = std::max(0, vx_); x < std::min(target_->w, vx_ + vw_); ++x) {
        uint8_t* p = target_->At(x, y);
        p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = b.a;
      }
  }
  void Draw(const DrawItem&, const FrameUniforms&) override {}
  bool BeginShadowPass(const Matrix4x4&) override { return false; }
  void DrawShadowCaster(const DrawItem&) override {}
  void EndShadowPass() override {}
  void PostProcess(RenderTexture& source, const ScreenEffects&) override { DrawFullscreen(&source, nullptr); }

  void DrawFullscreen(Texture* src, const Material*) override {
    if (!target_ || !src) return;
    for (int y = std::max(0, vy_); y < std::min(target_->h, vy_ + vh_); ++y)
      for (int x = std::max(0, vx_); x < std::min(target_->w, vx_ + vw_); ++x) {
        float u = (x - vx_ + 0.5f) / vw_, v = (y - vy_ + 0.5f) / vh_;
        Color32 c;
        if (!Sample(*src, u, v, c)) return;
        uint8_t* p = target_->At(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  }

  void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& out) override {
    Surface* s = src ? Find(*src) : &screen_;
    out.assign(static_cast<size_t>(w) * h * 4, 0);
    if (!s) return;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int sx = x + i, sy = y + j;
        if (sx < 0 || sy < 0 || sx >= s->w || sy >= s->h) continue;
        std::copy_n(s->At(sx, sy), 4, out.data() + (static_cast<size_t>(j) * w + i) * 4);
      }
  }

  void CopyTexture(Texture& src, Texture& dst) override {
    auto* drt = dynamic_cast<RenderTexture*>(&dst);
    if (drt) {
      Surface* d = Find(*drt);
      if (!d) return;
      for (int y = 0; y < d->h; ++y)
        for (int x = 0; x < d->w; ++x) {
          Color32 c;
          if (!Sample(src, (x + 0.5f) / d->w, (y + 0.5f) / d->h, c)) return;
          uint8_t* p = d->At(x, y);
          p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    } else if (auto* d2 = dynamic_cast<Texture2D*>(&dst); d2 && d2->IsReadable()) {
      for (int y = 0; y < d2->Height(); ++y)
        for (int x = 0; x < d2->Width(); ++x) {
          Color32 c;
          if (!Sample(src, (x + 0.5f) / d2->Width(), (y + 0.5f) / d2->Height(), c)) return;
          d2->SetPixel(x, y, c.ToColor());
        }
    }
  }

  void CreateRenderTexture(RenderTexture& rt) override {
    uint32_t h = ++lastHandle_;
    surfaces_[h].Resize(rt.Width(), rt.Height());
    rt.Gpu() = GpuResource{Serial(), h, rt.Version()};
  }
  void UploadTexture(Texture2D&) override {}
  void ReleaseTexture(uint32_t handle, bool) override {
    if (target_ == &surfaces_[handle]) target_ = &screen_;
    surfaces_.erase(handle);
  }
  void ReleaseMesh(uint32_t) override {}
  void Present() override {}
  void SetVSync(bool) override {}

 private:
  Surface* Find(RenderTexture& rt) {
    if (rt.Gpu().device != Serial()) CreateRenderTexture(rt);
    auto it = surfaces_.find(rt.Gpu().handle);
    return it == surfaces_.end() ? nullptr : &it->second;
  }
  bool Sample(Texture& src, float u, float v, Color32& out) {
    if (src.IsDestroyed()) return false;
    if (auto* rt = dynamic_cast<RenderTexture*>(&src)) {
      Surface* s = Find(*rt);
      if (!s || s->w == 0) return false;
      int x = std::clamp(static_cast<int>(u * s->w), 0, s->w - 1), y = std::clamp(static_cast<int>(v * s->h), 0, s->h - 1);
      const uint8_t* p = s->At(x, y);
      out = Color32(p[0], p[1], p[2], p[3]);
      return true;
    }
    auto* t = dynamic_cast<Texture2D*>(&src);
    if (!t || !t->IsReadable()) return false;
    int x = std::clamp(static_cast<int>(u * t->Width()), 0, t->Width() - 1);
    int y = std::clamp(static_cast<int>(v * t->Height()), 0, t->Height() - 1);
    out = Color32::FromColor(t->GetPixel(x, y));
    return true;
  }

  Surface screen_;
  std::map<uint32_t, Surface> surfaces_;
  Surface* target_ = &screen_;
  int vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
  uint32_t lastHandle_ = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> MakeNullDevice(int width, int height) {
  return std::make_unique<NullDevice>(std::max(1, width), std::max(1, height));
}

}  // namespace engine
