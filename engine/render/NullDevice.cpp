// The headless device: draws nothing, but keeps the pixels of the screen and of every render
// texture on the CPU so clears, blits of textures, copies and read-backs behave as on a GPU.
//
// A headless game clears its screen and its cameras' targets every frame and almost never reads
// them, so a target is held as one colour until something needs single pixels (a clear of part
// of it, a blit, a copy from a texture): a full clear costs nothing, and a target that is never
// read back never allocates its pixels. Pixels that do exist are cleared a row at a time.
#include <algorithm>
#include <cstring>
#include <map>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

uint32_t Pack(Color32 c) {
  const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

Color32 Unpack(uint32_t v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  return {b[0], b[1], b[2], b[3]};
}

/// One target's pixels (RGBA8 in memory order, rows bottom-up): either one colour over the whole
/// target, or every pixel once something has needed them.
class Surface {
 public:
  void Resize(int width, int height) {
    w_ = width;
    h_ = height;
    px_.clear();
    px_.shrink_to_fit();
    uniform_ = true;
    color_ = 0;
  }
  int Width() const { return w_; }
  int Height() const { return h_; }
  /// The colour of the whole target while it has no pixels of its own.
  bool IsUniform(uint32_t& color) const {
    color = color_;
    return uniform_;
  }
  uint32_t Get(int x, int y) const { return uniform_ ? color_ : px_[static_cast<size_t>(y) * w_ + x]; }
  /// Pixels of the rectangle [x0, x1) x [y0, y1), clipped to the target, set to one colour.
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(w_, x1), y1 = std::min(h_, y1);
    if (x0 >= x1 || y0 >= y1) return;
    if (x0 == 0 && y0 == 0 && x1 == w_ && y1 == h_) {
      uniform_ = true;  // the pixel buffer, if any, keeps its memory for the next partial fill
      color_ = c;
      return;
    }
    if (uniform_ && color_ == c) return;
    for (int y = y0; y < y1; ++y) std::fill_n(Row(y) + x0, x1 - x0, c);
  }
  /// Row y for writing; the target gets pixels of its own from here on.
  uint32_t* Row(int y) {
    if (uniform_) {
      px_.assign(static_cast<size_t>(w_) * h_, color_);
      uniform_ = false;
    }
    return px_.data() + static_cast<size_t>(y) * w_;
  }

 private:
  int w_ = 0, h_ = 0;
  bool uniform_ = true;
  uint32_t color_ = 0;
  std::vector<uint32_t> px_;
};

class NullDevice final : public RenderDevice {
 public:
  NullDevice(int w, int h) : baseW_(w), baseH_(h) { screen_.Resize(w, h); }
  bool IsNull() const override { return true; }
  int ScreenWidth() const override { return screen_.Width(); }
  int ScreenHeight() const override { return screen_.Height(); }
  void SetRenderResolution(int w, int h) override {
    bool native = w <= 0 || h <= 0;
    int nw = native ? baseW_ : w, nh = native ? baseH_ : h;
    if (nw != screen_.Width() || nh != screen_.Height()) screen_.Resize(nw, nh);
  }

  void SetTarget(RenderTexture* c0, RenderTexture*, int x, int y, int w, int h) override {
    target_ = c0 ? Find(*c0) : &screen_;
    vx_ = x, vy_ = y, vw_ = w, vh_ = h;
  }
  void Clear(bool color, bool, const Color& c) override {
    if (!color || !target_) return;
    target_->Fill(vx_, vy_, vx_ + vw_, vy_ + vh_, Pack(Color32::FromColor(c)));
  }
  void Draw(const DrawItem&, const FrameUniforms&) override {}
  bool BeginShadowPass(const Matrix4x4&, int) override { return false; }
  void DrawShadowCaster(const DrawItem&) override {}
  void EndShadowPass() override {}
  int ShadowMapSize() const override { return 0; }
  // Nothing is drawn: the effects are recorded, and a picture handed over is copied unchanged.
  void PostProcess(RenderTexture* source, const ScreenEffects& fx, const Matrix4x4&) override {
    NoteEffectsPass(fx);
    if (source) DrawFullscreen(source, nullptr);
  }

  void DrawFullscreen(Texture* src, const Material*) override {
    if (!target_ || !src || !Readable(*src)) return;
    int x0 = std::max(0, vx_), y0 = std::max(0, vy_);
    int x1 = std::min(target_->Width(), vx_ + vw_), y1 = std::min(target_->Height(), vy_ + vh_);
    if (x0 >= x1 || y0 >= y1) return;
    if (uint32_t c; Uniform(*src, c)) return target_->Fill(x0, y0, x1, y1, c);
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = target_->Row(y);
      for (int x = x0; x < x1; ++x) row[x] = Sample(*src, (x - vx_ + 0.5f) / vw_, (y - vy_ + 0.5f) / vh_);
    }
  }

  void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& out) override {
    out.assign(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4, 0);
    Surface* s = src ? Find(*src) : &screen_;
    if (!s) return;
    for (int j = 0; j < h; ++j) {
      int sy = y + j;
      if (sy < 0 || sy >= s->Height()) continue;
      for (int i = std::max(0, -x); i < w && x + i < s->Width(); ++i) {
        uint32_t c = s->Get(x + i, sy);
        std::memcpy(out.data() + (static_cast<size_t>(j) * w + i) * 4, &c, 4);
      }
    }
  }
  void ReadWindowPixels(int x, int y, int w, int h, std::vector<uint8_t>& out) override {
    ReadPixels(nullptr, x, y, w, h, out);
  }

  void CopyTexture(Texture& src, Texture& dst) override {
    if (!Readable(src)) return;
    if (auto* drt = dynamic_cast<RenderTexture*>(&dst)) {
      Surface* d = Find(*drt);
      if (!d) return;
      if (uint32_t c; Uniform(src, c)) return d->Fill(0, 0, d->Width(), d->Height(), c);
      for (int y = 0; y < d->Height(); ++y) {
        uint32_t* row = d->Row(y);
        for (int x = 0; x < d->Width(); ++x) row[x] = Sample(src, (x + 0.5f) / d->Width(), (y + 0.5f) / d->Height());
      }
    } else if (auto* d2 = dynamic_cast<Texture2D*>(&dst); d2 && d2->IsReadable()) {
      for (int y = 0; y < d2->Height(); ++y)
        for (int x = 0; x < d2->Width(); ++x) {
          uint32_t c = Sample(src, (x + 0.5f) / d2->Width(), (y + 0.5f) / d2->Height());
          d2->SetPixel(x, y, Unpack(c).ToColor());
        }
    }
  }

  void CopyTargetColor(RenderTexture* src, int x, int y, int w, int h, RenderTexture& dst) override {
    Surface* s = src ? Find(*src) : &screen_;
    Surface* d = Find(dst);
    if (!s || !d || s == d) return;
    for (int j = 0; j < h && j < d->Height(); ++j) {
      int sy = y + j;
      if (sy < 0 || sy >= s->Height()) continue;
      uint32_t* row = d->Row(j);
      for (int i = std::max(0, -x); i < w && i < d->Width() && x + i < s->Width(); ++i) row[i] = s->Get(x + i, sy);
    }
  }

  void CreateRenderTexture(RenderTexture& rt) override {
    uint32_t h = ++lastHandle_;
    surfaces_[h].Resize(rt.Width(), rt.Height());
    rt.Gpu() = GpuResource{Serial(), h, rt.Version()};
  }
  void UploadTexture(Texture2D&) override {}
  void ReleaseTexture(uint32_t handle, bool) override {
    auto it = surfaces_.find(handle);
    if (it == surfaces_.end()) return;
    if (target_ == &it->second) target_ = &screen_;
    surfaces_.erase(it);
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
  /// Whether the source's pixels can be sampled: a live render texture or a readable 2D texture.
  bool Readable(Texture& src) {
    if (src.IsDestroyed()) return false;
    if (auto* rt = dynamic_cast<RenderTexture*>(&src)) {
      Surface* s = Find(*rt);
      return s && s->Width() > 0;
    }
    auto* t = dynamic_cast<Texture2D*>(&src);
    return t && t->IsReadable();
  }
  /// A render texture that is one colour all over: copies of it are fills.
  bool Uniform(Texture& src, uint32_t& c) {
    auto* rt = dynamic_cast<RenderTexture*>(&src);
    Surface* s = rt ? Find(*rt) : nullptr;
    return s && s->IsUniform(c);
  }
  /// Nearest texel at normalised coordinates; the source must be Readable().
  uint32_t Sample(Texture& src, float u, float v) {
    if (auto* rt = dynamic_cast<RenderTexture*>(&src)) {
      Surface& s = *Find(*rt);
      int x = std::clamp(static_cast<int>(u * s.Width()), 0, s.Width() - 1);
      int y = std::clamp(static_cast<int>(v * s.Height()), 0, s.Height() - 1);
      return s.Get(x, y);
    }
    auto& t = static_cast<Texture2D&>(src);
    int x = std::clamp(static_cast<int>(u * t.Width()), 0, t.Width() - 1);
    int y = std::clamp(static_cast<int>(v * t.Height()), 0, t.Height() - 1);
    return Pack(Color32::FromColor(t.GetPixel(x, y)));
  }

  int baseW_, baseH_;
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
