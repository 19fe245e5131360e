#pragma once
// The catalogue of packaged resources looked up by file name at run time: level and lobby
// pictures, skin textures, tutorial-video subtitles and thumbnails, music tracks and the master
// localisation table. Names compare ignoring case. Skin mask textures of the packed 16-bit
// format are repaired once, the first time they are asked for.
// A component that lives for the whole run: the game makes one at start-up (EnsureInstance)
// unless a scene brings its own, and it keeps its object across scene loads. Lists left empty
// are filled, when the object is built, from folders of the packaged assets named in its fields
// (PNG pictures and textures, ".srt" subtitles, the localisation table); code may also fill
// them before. Main thread only.
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/PackagedResource.h"
#include "engine/scene/Component.h"

class QovResources : public engine::Component {
 public:
  static constexpr std::string_view kLevelImages = "LevelImages";
  static constexpr std::string_view kLobbyImages = "LobbyImages";
  static constexpr std::string_view kSkinTextures = "SkinTextures";
  static constexpr char kPathSeparator = '/';

  static QovResources* instance;

  QovResources() = default;
  ~QovResources() override;
  QovResources(const QovResources&) = delete;
  QovResources& operator=(const QovResources&) = delete;

  std::vector<std::shared_ptr<IPackagedTexture>> SkinTextures;
  std::vector<std::shared_ptr<IPackagedPicture>> LevelImages;
  std::vector<std::shared_ptr<IPackagedPicture>> LobbyImages;
  std::vector<std::shared_ptr<IPackagedText>> VideoSrts;
  std::vector<std::shared_ptr<IPackagedTexture>> VideoThumbs;
  std::vector<std::shared_ptr<IPackagedResource>> Music;
  std::shared_ptr<IPackagedText> QovMasterLocalisationFile;

  /// Lets scene files name the component ("QovResources") and set its folders.
  static void RegisterType();
  /// The catalogue of the run: when there is none, an object "QovResources" with the component
  /// (default folders) is made and kept across scene loads. Needs a live engine.
  static QovResources& EnsureInstance();

  /// Sets `instance`, fills the empty lists from the asset folders, indexes the lists' names (a
  /// missing entry gets no name) and, on an object, keeps it across scene loads.
  void OnBuilt() override;
  void OnDestroyed() override;

  // Asset folders (relative to the assets root) the empty lists are filled from; "" leaves that
  // list as it is. A resource's name is its file name without the extension.
  const std::string& SkinTexturesFolder() const { return skinTexturesFolder_; }
  void SetSkinTexturesFolder(const std::string& folder) { skinTexturesFolder_ = folder; }
  const std::string& LevelImagesFolder() const { return levelImagesFolder_; }
  void SetLevelImagesFolder(const std::string& folder) { levelImagesFolder_ = folder; }
  const std::string& LobbyImagesFolder() const { return lobbyImagesFolder_; }
  void SetLobbyImagesFolder(const std::string& folder) { lobbyImagesFolder_ = folder; }
  const std::string& VideoThumbsFolder() const { return videoThumbsFolder_; }
  void SetVideoThumbsFolder(const std::string& folder) { videoThumbsFolder_ = folder; }
  const std::string& MusicFolder() const { return musicFolder_; }
  void SetMusicFolder(const std::string& folder) { musicFolder_ = folder; }
  const std::string& VideoSrtsFolder() const { return videoSrtsFolder_; }
  void SetVideoSrtsFolder(const std::string& folder) { videoSrtsFolder_ = folder; }
  /// The asset name of the master localisation table.
  const std::string& LocalisationTable() const { return localisationTable_; }
  void SetLocalisationTable(const std::string& name) { localisationTable_ = name; }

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
  void FillFromAssets();

  std::string skinTexturesFolder_ = "textures/SkinTextures";
  std::string levelImagesFolder_ = "textures/LevelImages";
  std::string lobbyImagesFolder_ = "textures/LobbyImages";
  std::string videoThumbsFolder_ = "textures/VideoThumbs";
  std::string videoSrtsFolder_ = "subtitles";
  /// The music tracks (".wav", by file name without the extension).
  std::string musicFolder_ = "music";
  std::string localisationTable_ = "localization/Localization.csv";
  std::set<std::string> skinMasksProcessed;
  std::vector<std::string> skinTextureNames_, levelImageNames_, lobbyImageNames_, videoSrtNames_, videoThumbNames_,
      musicNames_;
};
