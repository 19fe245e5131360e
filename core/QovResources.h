#pragma once
// The catalogue of packaged resources looked up by file name at run time: level and lobby
// pictures, skin textures, tutorial-video subtitles and thumbnails, music tracks and the master
// localisation table. Names compare ignoring case. Skin mask textures of the packed 16-bit
// format are repaired once, the first time they are asked for.
// The scene fills the lists; OnBuilt indexes them (the scene layer also keeps the object alive
// across scene loads).
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/PackagedResource.h"

class QovResources {
 public:
  static constexpr std::string_view kLevelImages = "LevelImages";
  static constexpr std::string_view kLobbyImages = "LobbyImages";
  static constexpr std::string_view kSkinTextures = "SkinTextures";
  static constexpr char kPathSeparator = '/';

  static QovResources* instance;

  QovResources() = default;
  ~QovResources();
  QovResources(const QovResources&) = delete;
  QovResources& operator=(const QovResources&) = delete;

  std::vector<std::shared_ptr<IPackagedTexture>> SkinTextures;
  std::vector<std::shared_ptr<IPackagedPicture>> LevelImages;
  std::vector<std::shared_ptr<IPackagedPicture>> LobbyImages;
  std::vector<std::shared_ptr<IPackagedText>> VideoSrts;
  std::vector<std::shared_ptr<IPackagedTexture>> VideoThumbs;
  std::vector<std::shared_ptr<IPackagedResource>> Music;
  std::shared_ptr<IPackagedText> QovMasterLocalisationFile;

  /// Sets `instance` and indexes the lists' names (a missing entry gets no name).
  void OnBuilt();

  /// The part of `path` after the last '/', or `path` itself.
  static std::string GetName(std::string_view path);
  /// Index of the first of the first `count` entries whose name equals `name` ignoring case.
  static int FindResource(std::span<const std::string> names, std::string_view name, int count);

  /// A level picture's, lobby picture's or skin's texture; the folder word in the path is
  /// matched case-sensitively, the file name ignoring case. Null when nothing matches.
  std::shared_ptr<IPackagedTexture> FindTextureResource(const std::string& path);
  /// Subtitle text resource, thumbnail and music track by file name; null when missing.
  std::shared_ptr<IPackagedText> GetVideoSrt(std::string_view path) const;
  std::shared_ptr<IPackagedTexture> GetVideoThumb(std::string_view path) const;
  std::shared_ptr<IPackagedResource> GetMusicTrack(std::string_view path) const;

  /// A mask stored packed reads back with colour only: each non-zero channel becomes 255 and
  /// alpha the (capped) sum of the original channels.
  static void RepairMaskPixels(std::span<engine::Color32> pixels);

  int SkinTexturesCount() const { return static_cast<int>(skinTextureNames_.size()); }
  const std::set<std::string>& SkinMasksProcessed() const { return skinMasksProcessed; }

 private:
  std::set<std::string> skinMasksProcessed;
  std::vector<std::string> skinTextureNames_, levelImageNames_, lobbyImageNames_, videoSrtNames_, videoThumbNames_,
      musicNames_;
};
