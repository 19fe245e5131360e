/*
 * Fills lists of packaged resources from asset folders and answers lookups by file name. When the
 * component is built, FillFromAssets loads whatever lists are still empty, then the name of each
 * entry is copied into a parallel name list. A lookup cuts the path down to its last part,
 * searches the name list and uses the index found on the resource list, so the two must stay in
 * step. Textures are decoded while filling, whereas audio waits until a clip is asked for.
 */
#include "core/QovResources.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Resources.h"

// Set by OnBuilt, so the catalogue built last wins; cleared when that same catalogue is destroyed.
QovResources* QovResources::instance = nullptr;

namespace {

// Folds only the ASCII letters: 'Q' (81) becomes 'q' (113) by adding 32. Other bytes must match
// exactly, so accented letters in UTF-8 still differ by case.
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

// A null entry yields an empty name instead of being skipped, which keeps index i of the names on
// index i of the list.
template <typename T>
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<T>>& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const auto& r : list) names.push_back(r ? r->Name() : std::string());
  return names;
}

// The names are a snapshot while the resource lists are public, so the index is checked against
// the list's present size before use. An entry appended after OnBuilt has no name here and is not
// found.
template <typename T>
std::shared_ptr<T> Lookup(const std::vector<std::shared_ptr<T>>& list, const std::vector<std::string>& names,
                          std::string_view path) {
  int i = QovResources::FindResource(names, QovResources::GetName(path), static_cast<int>(names.size()));
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

// A packaged picture decoded into main memory; the content layer copies its pixels.
class AssetTexture : public IPackagedTexture {
 public:
  AssetTexture(std::string name, engine::Picture image) : name_(std::move(name)), image_(std::move(image)) {}
  std::string Name() const override { return name_; }
  // False keeps these textures out of the mask repair in FindTextureResource, which is meant for
  // the packed format.
  bool IsArgb4444() const override { return false; }
  int Width() const override { return image_.width; }
  int Height() const override { return image_.height; }
  // Expands each stored pixel to four channels: Alpha8 becomes white with the stored alpha, RGB24
  // becomes opaque. The loop condition drops an incomplete pixel at the end, so 7 bytes of RGB24
  // give two pixels and the last byte is ignored.
  std::vector<engine::Color32> GetPixels32() const override {
    std::vector<engine::Color32> out;
    out.reserve(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height));
    const int bpp = engine::BytesPerPixel(image_.format);
    for (size_t i = 0; i + static_cast<size_t>(bpp) <= image_.pixels.size(); i += static_cast<size_t>(bpp)) {
      const uint8_t* p = image_.pixels.data() + i;
      switch (image_.format) {
        case engine::PixelFormat::Alpha8: out.push_back({255, 255, 255, p[0]}); break;
        case engine::PixelFormat::RGB24: out.push_back({p[0], p[1], p[2], 255}); break;
        case engine::PixelFormat::RGBA32: out.push_back({p[0], p[1], p[2], p[3]}); break;
      }
    }
    return out;
  }
  // The picture becomes RGBA32 whatever its format was, with its size unchanged. Surplus input is
  // ignored, and a short input writes only the leading pixels.
  void SetPixels32(std::span<const engine::Color32> pixels) override {
    image_ = engine::Picture(image_.width, image_.height, engine::PixelFormat::RGBA32);
    size_t n = std::min(pixels.size(), image_.pixels.size() / 4);
    for (size_t i = 0; i < n; ++i) {
      image_.pixels[4 * i] = pixels[i].r;
      image_.pixels[4 * i + 1] = pixels[i].g;
      image_.pixels[4 * i + 2] = pixels[i].b;
      image_.pixels[4 * i + 3] = pixels[i].a;
    }
  }
  // Nothing to do: SetPixels32 has already changed the only copy this class holds.
  void Apply(bool) override {}

 private:
  std::string name_;
  engine::Picture image_;
};

// Wraps a texture that must not be null, since Name() goes straight through it. LoadPictures meets
// this because LoadTextures leaves out pictures that fail to decode.
class AssetPicture : public IPackagedPicture {
 public:
  explicit AssetPicture(std::shared_ptr<IPackagedTexture> texture) : texture_(std::move(texture)) {}
  std::string Name() const override { return texture_->Name(); }
  std::shared_ptr<IPackagedTexture> Texture() const override { return texture_; }

 private:
  std::shared_ptr<IPackagedTexture> texture_;
};

class AssetText : public IPackagedText {
 public:
  AssetText(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  std::string Name() const override { return name_; }
  std::string Text() const override { return text_; }

 private:
  std::string name_, text_;
};

class AssetClip : public IPackagedClip {
 public:
  AssetClip(std::string name, std::string assetName) : name_(std::move(name)), assetName_(std::move(assetName)) {}
  std::string Name() const override { return name_; }
  // Loads on the first call and shares the clip afterwards. A null result is not remembered as a
  // failure, so the next call tries again.
  std::shared_ptr<engine::AudioClip> Clip() const override {
    if (!clip_) clip_ = engine::AudioClip::Load(assetName_);
    return clip_;
  }

 private:
  std::string name_, assetName_;
  mutable std::shared_ptr<engine::AudioClip> clip_;
};

// Drops the folders and the last extension: "music/Intro.wav" gives "Intro", the name that lookups
// compare with.
std::string Stem(const std::string& assetName) { return std::filesystem::path(assetName).stem().string(); }

// One unreadable picture is logged and skipped, so the rest of the folder still loads. An empty
// folder name returns before any listing is made.
std::vector<std::shared_ptr<IPackagedTexture>> LoadTextures(const std::string& folder) {
  std::vector<std::shared_ptr<IPackagedTexture>> out;
  if (folder.empty()) return out;
  for (const std::string& name : engine::Resources::List(folder, ".png")) {
    auto bytes = engine::Resources::LoadBytes(name);
    std::string error;
    // Without bytes the decoder is not called and `error` stays empty, so the log then gives just
    // the asset name.
    auto image = bytes ? engine::ImageCodec::Decode(*bytes, {}, &error) : std::nullopt;
    if (!image) {
      engine::Log::Error("[QovResources] cannot read packaged picture " + name + ": " + error);
      continue;
    }
    out.push_back(std::make_shared<AssetTexture>(Stem(name), std::move(*image)));
  }
  return out;
}

std::vector<std::shared_ptr<IPackagedPicture>> LoadPictures(const std::string& folder) {
  std::vector<std::shared_ptr<IPackagedPicture>> out;
  for (auto& t : LoadTextures(folder)) out.push_back(std::make_shared<AssetPicture>(std::move(t)));
  return out;
}

}  // namespace

// The comparison matters when a newer catalogue has taken over: destroying the older one must not
// clear the pointer to the newer.
QovResources::~QovResources() {
  if (instance == this) instance = nullptr;
}

void QovResources::RegisterType() {
  engine::TypeRegistry::Instance()
      .Register<QovResources>("QovResources")
      .Property("skinTexturesFolder", &QovResources::SkinTexturesFolder, &QovResources::SetSkinTexturesFolder)
      .Property("levelImagesFolder", &QovResources::LevelImagesFolder, &QovResources::SetLevelImagesFolder)
      .Property("lobbyImagesFolder", &QovResources::LobbyImagesFolder, &QovResources::SetLobbyImagesFolder)
      .Property("videoThumbsFolder", &QovResources::VideoThumbsFolder, &QovResources::SetVideoThumbsFolder)
      .Property("videoSrtsFolder", &QovResources::VideoSrtsFolder, &QovResources::SetVideoSrtsFolder)
      .Property("musicFolder", &QovResources::MusicFolder, &QovResources::SetMusicFolder)
      .Property("localisationTable", &QovResources::LocalisationTable, &QovResources::SetLocalisationTable);
}

// The final dereference relies on OnBuilt having set `instance` by the time AddComponent returns.
QovResources& QovResources::EnsureInstance() {
  if (instance == nullptr) engine::Engine::Instance().CreateObject("QovResources").AddComponent<QovResources>();
  return *instance;
}

void QovResources::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

// Each list is judged by itself: one that already holds entries is kept as it is and not merged
// with its folder. Subtitles or a table that cannot be read are left out without a log entry.
void QovResources::FillFromAssets() {
  if (SkinTextures.empty()) SkinTextures = LoadTextures(skinTexturesFolder_);
  if (LevelImages.empty()) LevelImages = LoadPictures(levelImagesFolder_);
  if (LobbyImages.empty()) LobbyImages = LoadPictures(lobbyImagesFolder_);
  if (VideoThumbs.empty()) VideoThumbs = LoadTextures(videoThumbsFolder_);
  if (VideoSrts.empty() && !videoSrtsFolder_.empty()) {
    for (const std::string& name : engine::Resources::List(videoSrtsFolder_, ".srt"))
      if (auto text = engine::Resources::LoadText(name)) VideoSrts.push_back(std::make_shared<AssetText>(Stem(name), *text));
  }
  if (Music.empty() && !musicFolder_.empty())
    for (const std::string& name : engine::Resources::List(musicFolder_, ".wav"))
      Music.push_back(std::make_shared<AssetClip>(Stem(name), name));
  if (!QovMasterLocalisationFile && !localisationTable_.empty()) {
    if (auto text = engine::Resources::LoadText(localisationTable_))
      QovMasterLocalisationFile = std::make_shared<AssetText>(Stem(localisationTable_), *text);
  }
}

void QovResources::OnBuilt() {
  instance = this;
  // On an object of a scene (not a bare catalogue made by code) it is the run's catalogue.
  if (IsActiveAndEnabled()) engine::Engine::Instance().DontDestroyOnLoad(GetObject());
  // Filling must come before the names are taken, or the new entries would have no names and could
  // not be found.
  FillFromAssets();
  skinTextureNames_ = NamesOf(SkinTextures);
  levelImageNames_ = NamesOf(LevelImages);
  lobbyImageNames_ = NamesOf(LobbyImages);
  videoSrtNames_ = NamesOf(VideoSrts);
  videoThumbNames_ = NamesOf(VideoThumbs);
  musicNames_ = NamesOf(Music);
}

// "LevelImages/Cave" gives "Cave", and a path ending in '/' gives an empty name. An extension
// stays in place, so a path with ".png" does not match an entry named by its stem.
std::string QovResources::GetName(std::string_view path) {
  size_t slash = path.rfind(kPathSeparator);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The count is capped at the number of names, and zero or less finds nothing. Empty names are
// passed over, so an empty search name cannot land on a missing entry. With duplicates the lowest
// index wins.
int QovResources::FindResource(std::span<const std::string> names, std::string_view name, int count) {
  int n = std::min(count, static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i)
    if (!names[static_cast<size_t>(i)].empty() && EqualsIgnoreCase(names[static_cast<size_t>(i)], name)) return i;
  return -1;
}

// The folder words may stand anywhere in the path and are tried in the order level, lobby, skin. A
// miss in one group falls through to the next, so a path holding two of the words can still be
// found in the later one.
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
  // The repair must not run twice on the same pixels: colours are already 255 after the first
  // pass, so a second would raise alpha to 255 wherever a channel is set. The processed paths are
  // recorded to prevent that.
  if (path.find("Mask") != std::string::npos && !skinMasksProcessed.contains(path) && tex->IsArgb4444()) {
    skinMasksProcessed.insert(path);
    std::vector<engine::Color32> pixels = tex->GetPixels32();
    // Negative sizes count as zero before the cast, which would otherwise turn them into huge
    // values. The resize below only trims pixels beyond width times height and adds none.
    size_t expected = static_cast<size_t>(std::max(tex->Width(), 0)) * static_cast<size_t>(std::max(tex->Height(), 0));
    pixels.resize(std::min(pixels.size(), expected));
    RepairMaskPixels(pixels);
    tex->SetPixels32(pixels);
    tex->Apply(false);
  }
  return tex;
}

// Unlike textures, subtitles, thumbnails and music need no folder word; everything before the last
// '/' is ignored.
std::shared_ptr<IPackagedText> QovResources::GetVideoSrt(std::string_view path) const {
  return Lookup(VideoSrts, videoSrtNames_, path);
}
std::shared_ptr<IPackagedTexture> QovResources::GetVideoThumb(std::string_view path) const {
  return Lookup(VideoThumbs, videoThumbNames_, path);
}
// Finding a track loads no audio for entries made from the music folder; that happens when their
// clip is requested.
std::shared_ptr<IPackagedResource> QovResources::GetMusicTrack(std::string_view path) const {
  return Lookup(Music, musicNames_, path);
}

// Alpha has to be computed before the channels are raised, as it needs their original strength.
// For example (16, 32, 0) sums to 48 and becomes (255, 255, 0) with alpha 48, while a black pixel
// becomes fully transparent.
void QovResources::RepairMaskPixels(std::span<engine::Color32> pixels) {
  for (engine::Color32& p : pixels) {
    int sum = p.r + p.g + p.b;
    p.a = static_cast<uint8_t>(std::min(255, sum));
    if (p.r != 0) p.r = 255;
    if (p.g != 0) p.g = 255;
    if (p.b != 0) p.b = 255;
  }
}
