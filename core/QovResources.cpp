#include "core/QovResources.h"

#include <algorithm>

QovResources* QovResources::instance = nullptr;

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fa = static_cast<unsigned char>(a[i]), fb = static_cast<unsigned char>(b[i]);
    if (fa >= 'A' && fa <= 'Z') fa = static_cast<unsigned char>(fa + 32);
    if (fb >= 'A' && fb <= 'Z') fb = static_cast<unsigned char>(fb + 32);
    if (fa != fb) return false;
  }
  return true;
}

template <typename T>
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<T>>& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const auto& r : list) names.push_back(r ? r->Name() : std::string());
  return names;
}

template <typename T>
std::shared_ptr<T> Lookup(const std::vector<std::shared_ptr<T>>& list, const std::vector<std::string>& names,
                          std::string_view path) {
  int i = QovResources::FindResource(names, QovResources::GetName(path), static_cast<int>(names.size()));
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

QovResources::~QovResources() {
  if (instance == this) instance = nullptr;
}

void QovResources::OnBuilt() {
  instance = this;
  skinTextureNames_ = NamesOf(SkinTextures);
  levelImageNames_ = NamesOf(LevelImages);
  lobbyImageNames_ = NamesOf(LobbyImages);
  videoSrtNames_ = NamesOf(VideoSrts);
  videoThumbNames_ = NamesOf(VideoThumbs);
  musicNames_ = NamesOf(Music);
}

std::string QovResources::GetName(std::string_view path) {
  size_t slash = path.rfind(kPathSeparator);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int QovResources::FindResource(std::span<const std::string> names, std::string_view name, int count) {
  int n = std::min(count, static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i)
    if (!names[static_cast<size_t>(i)].empty() && EqualsIgnoreCase(names[static_cast<size_t>(i)], name)) return i;
  return -1;
}

std::shared_ptr<IPackagedTexture> QovResources::FindTextureResource(const std::string& path) {
  if (path.find(kLevelImages) != std::string::npos) {
    if (auto p = Lookup(LevelImages, levelImageNames_, path)) return p->Texture();
  }
  if (path.find(kLobbyImages) != std::string::npos) {
    if (auto p = Lookup(LobbyImages, lobbyImageNames_, path)) return p->Texture();
  }
  if (path.find(kSkinTextures) == std::string::npos) return nullptr;
  std::shared_ptr<IPackagedTexture> tex = Lookup(SkinTextures, skinTextureNames_, path);
  if (!tex) return nullptr;
  if (path.find("Mask") != std::string::npos && !skinMasksProcessed.contains(path) && tex->IsArgb4444()) {
    skinMasksProcessed.insert(path);
    std::vector<engine::Color32> pixels = tex->GetPixels32();
    size_t expected = static_cast<size_t>(std::max(tex->Width(), 0)) * static_cast<size_t>(std::max(tex->Height(), 0));
    pixels.resize(std::min(pixels.size(), expected));
    RepairMaskPixels(pixels);
    tex->SetPixels32(pixels);
    tex->Apply(false);
  }
  return tex;
}

std::shared_ptr<IPackagedText> QovResources::GetVideoSrt(std::string_view path) const {
  return Lookup(VideoSrts, videoSrtNames_, path);
}
std::shared_ptr<IPackagedTexture> QovResources::GetVideoThumb(std::string_view path) const {
  return Lookup(VideoThumbs, videoThumbNames_, path);
}
std::shared_ptr<IPackagedResource> QovResources::GetMusicTrack(std::string_view path) const {
  return Lookup(Music, musicNames_, path);
}

void QovResources::RepairMaskPixels(std::span<engine::Color32> pixels) {
  for (engine::Color32& p : pixels) {
    int sum = p.r + p.g + p.b;
    p.a = static_cast<uint8_t>(std::min(255, sum));
    if (p.r != 0) p.r = 255;
    if (p.g != 0) p.g = 255;
    if (p.b != 0) p.b = 255;
  }
}
