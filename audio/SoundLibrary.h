#pragma once
// The sample library: named samples, each a small tree of audio clips (random variants,
// start/loop/stop parts, switch choices by letter) with a base level and pitch, random ranges and
// a crossfade time. The authoring form is "library.txt" (JSON) beside a folder of WAV files, one
// folder per category, under the assets' "Audio/" folder; emitters bind to samples by name and ask
// them for the clip to play next. Main thread only; clips load through routines.
//
// library.txt: {"samples": [{"name", "category", "isSwitch", "isLoop", "crossFade", "clips":
// [{"_id", "filename", "vB", "vR", "pB", "pR"}...], "vB", "vR", "pB", "pR"}...]}, keys in exactly
// that order, pretty-printed; a key missing on reading takes its default. A clip's filename is
// relative to the library folder, with "/" between parts; one that is absolute or climbs out of
// the folder ("..") is refused.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class SoundLibrary : public engine::Component {
 public:
  class SerializedClip;
  class SerializedSample;
  class SerializedSampleLibrary;
  struct SampleCategory;
  class IClip;
  class IClipContainer;
  class RandomContainer;
  class LoopContainer;
  class SwitchContainer;
  enum class SampleContainerChildType { None = 0, Random = 1, Choice = 2, Start = 3, Loop = 4, Stop = 5 };

  /// The game's and the level's library (GetSample looks in `level` first).
  static engine::Ref<SoundLibrary> main;
  static engine::Ref<SoundLibrary> level;

  /// Library folder below the assets' "Audio/" folder ("" is "Audio/" itself). Must be relative
  /// and stay inside (SetPath refuses anything else with a log and keeps the old value).
  const std::string& Path() const { return path_; }
  void SetPath(const std::string& path);
  /// Set: this library fills `main` when activated, else `level`.
  bool isMain = false;

  SoundLibrary();
  ~SoundLibrary() override;

  /// The samples; never null.
  SerializedSampleLibrary& Library() { return *library_; }
  const std::shared_ptr<SerializedSampleLibrary>& LibraryPtr() const { return library_; }

  /// The folder of the WAV files and the path of library.txt.
  std::filesystem::path WavPath() const;
  std::filesystem::path JsonPath() const;

  /// A sample of `level`'s library, else of `main`'s; null when neither has it.
  static std::shared_ptr<SerializedSample> GetSample(const std::string& name);
  /// Reads library.txt and merges it, then scans the folder.
  void Load();
  /// Parses a library file; null for a missing, empty or malformed file (malformed is logged).
  static std::shared_ptr<SerializedSampleLibrary> ReadJson(const std::filesystem::path& path);
  /// Merges every sample of `record` into this library.
  void LoadJson(const SerializedSampleLibrary& record);
  /// Marks every file clip missing, takes each "*.wav" one folder down (category = folder name,
  /// "._" files skipped), drops what was not found and reloads changed files. A missing folder
  /// stops the scan with nothing removed.
  void LoadFilesystem();
  /// Writes library.txt; false (logged) when it cannot be written.
  bool Save() const;
  /// The JSON text Save writes.
  std::string ToJson() const;

  /// For "<folder>/<category>/<id>.wav": category, name (the id up to its first '-'), id.
  struct SamplePath {
    std::string category, name, id;
  };
  static SamplePath ParseSamplePath(const std::filesystem::path& file);
  /// The file's path relative to `folder`, with "/" between parts.
  static std::string GetRelativePathTo(const std::filesystem::path& folder, const std::filesystem::path& file);
  /// A clip filename that may be read: relative, no "..", not empty.
  static bool IsSafeRelativePath(const std::string& path);

  void OnActivated() override;

 private:
  std::string path_;
  std::shared_ptr<SerializedSampleLibrary> library_;
};

// The records of the sample library: clips, the containers of a sample's clip tree, samples and
// the library record. A clip id is a path of parts joined by '-'; its last part says what kind of
// child it is (start/begin, loop/run, stop/end, a single letter for a switch choice, a number for
// a random variant). Their code is in SoundSample.cpp.

namespace engine {
class AudioClip;
}

class SoundLibrary::IClip {
 public:
  virtual ~IClip() = default;
  virtual std::string id() = 0;
};

class SoundLibrary::IClipContainer : public SoundLibrary::IClip {
 public:
  virtual void SetChild(const std::string& localId, std::shared_ptr<IClip> child) = 0;
  /// The clip for a request, given the id of the clip now playing ("" for none).
  virtual std::shared_ptr<SerializedClip> GetClip(const std::string& currentId, char16_t choice,
                                                  SampleContainerChildType childType) = 0;
};

class SoundLibrary::SerializedClip : public SoundLibrary::IClip {
 public:
  std::weak_ptr<SerializedSample> sample;
  /// No file was found for the clip in the last folder scan.
  bool missingFile = false;
  std::optional<std::chrono::system_clock::time_point> fileTimestamp;
  std::shared_ptr<engine::AudioClip> clip;
  bool clipDirty = false;
  bool isEmbedded = false;
  std::string _id;
  std::string filename;
  float vB = 1, vR = 0, pB = 1, pR = 0;

  /// `_id`, or (set once) the file name of `filename` without extension when `_id` is empty.
  std::string id() override;
  /// vB, with a fresh random offset within +-vR decibels.
  float volume() const;
  /// pB, with a fresh random offset within +-pR cents.
  float pitch() const;
  /// Copies audio clip, file time and the four levels.
  void Merge(const SerializedClip& other);
  /// Marks the clip dirty when its file's last-write time differs from the one it was loaded
  /// with (file clips with audio only).
  void CheckClipFileChange();
  /// Stores the audio and its file time, names the audio after the id, clears clipDirty.
  void LoadClip(std::shared_ptr<engine::AudioClip> audio, std::optional<std::chrono::system_clock::time_point> time);
  std::string ToString();
};

class SoundLibrary::RandomContainer : public SoundLibrary::IClipContainer {
 public:
  explicit RandomContainer(std::string id) : id_(std::move(id)) {}
  std::string id() override { return id_; }
  void SetChild(const std::string& localId, std::shared_ptr<IClip> child) override;
  std::shared_ptr<SerializedClip> GetClip(const std::string& currentId, char16_t choice,
                                          SampleContainerChildType childType) override;
  std::map<std::string, std::shared_ptr<IClip>> children;
  std::vector<std::shared_ptr<IClip>> list;

 private:
  std::string id_;
};

class SoundLibrary::LoopContainer : public SoundLibrary::IClipContainer {
 public:
  explicit LoopContainer(std::string id) : id_(std::move(id)) {}
  std::string id() override { return id_; }
  void SetChild(const std::string& localId, std::shared_ptr<IClip> child) override;
  std::shared_ptr<SerializedClip> GetClip(const std::string& currentId, char16_t choice,
                                          SampleContainerChildType childType) override;
  std::shared_ptr<IClip> start, loop, stop;

 private:
  std::string id_;
};

class SoundLibrary::SwitchContainer : public SoundLibrary::IClipContainer {
 public:
  explicit SwitchContainer(std::string id) : id_(std::move(id)) {}
  std::string id() override { return id_; }
  void SetChild(const std::string& localId, std::shared_ptr<IClip> child) override;
  std::shared_ptr<SerializedClip> GetClip(const std::string& currentId, char16_t choice,
                                          SampleContainerChildType childType) override;
  std::map<char16_t, std::shared_ptr<IClip>> choices;

 private:
  std::string id_;
};

class SoundLibrary::SerializedSample : public std::enable_shared_from_this<SoundLibrary::SerializedSample> {
 public:
  std::weak_ptr<SerializedSampleLibrary> library;
  std::string name;
  std::string category;
  bool isSwitch = false;
  bool isLoop = false;
  /// Crossfade time of Play, Stop and Switch, seconds.
  float crossFade = 0.1f;
  std::vector<std::shared_ptr<SerializedClip>> clips;
  float vB = 1, vR = 0, pB = 1, pR = 0;
  std::map<std::string, std::shared_ptr<IClipContainer>> containers;
  std::shared_ptr<IClip> root;
  /// Called when the clips have loaded.
  engine::Event<> onLoaded;
  bool loaded = false;
  /// An embedded sample: its clips are in memory already.
  bool builtIn = false;
  int loading = 0;
  bool terminateLoading = false;

  float volume() const;
  float pitch() const;
  bool hasSubscribers() const { return !onLoaded.Empty(); }

  /// Adds or updates the clip `id` (file `path`), copying settings from `copyFrom` or taking the
  /// loaded audio, and places it in the tree.
  std::shared_ptr<SerializedClip> AddClip(const std::string& path, const std::string& id,
                                          const SerializedClip* copyFrom, std::shared_ptr<engine::AudioClip> loadedClip);
  /// Takes over another record's settings and clips ("Category change not supported" is logged
  /// and the category kept when they differ).
  void Merge(const SerializedSample& record);
  /// First clip whose id equals `id`, or null.
  std::shared_ptr<SerializedClip> GetClip(const std::string& id) const;
  /// The emitters' lookup: the clip to play for a request, given the clip now playing.
  std::shared_ptr<SerializedClip> GetClip(const std::shared_ptr<SerializedClip>& currentClip, char16_t choice,
                                          SampleContainerChildType childType);
  /// Calls `callback` at once when loaded or already subscribed to, else starts loading; in both
  /// cases it is called again each time the clips (re)load. Returns the unsubscribe token.
  uint64_t Subscribe(std::function<void()> callback);
  void Unsubscribe(uint64_t token);
  /// Starts LoadClips as a global routine.
  void StartLoading();
  /// Reloads the clips whose files changed.
  void CheckClipFileChange();
  /// Empties the tree (the clip list stays).
  void ClearTree();

  /// Parts of an id split at its last '-' (no '-': empty container id, the id as local id).
  static std::pair<std::string, std::string> ParseId(const std::string& id);
  static SampleContainerChildType GetChildType(const std::string& localId);

 private:
  std::shared_ptr<IClipContainer> EnsureContainerFor(const std::string& childId);
};

struct SoundLibrary::SampleCategory {
  std::string name;
  std::vector<std::shared_ptr<SerializedSample>> samples;
};

class SoundLibrary::SerializedSampleLibrary : public std::enable_shared_from_this<SoundLibrary::SerializedSampleLibrary> {
 public:
  std::vector<std::shared_ptr<SerializedSample>> samples;
  std::map<std::string, std::shared_ptr<SerializedSample>> map;
  std::vector<std::shared_ptr<SampleCategory>> categories;
  std::map<std::string, std::shared_ptr<SampleCategory>> categoryMap;
  /// Folder the clips' filenames are relative to (set by the owning SoundLibrary).
  std::filesystem::path wavPath;

  std::shared_ptr<SerializedSample> GetSample(const std::string& name) const;
  void AddSample(const std::shared_ptr<SerializedSample>& sample);
  void MarkAllMissing();
  void RemoveMissing();
  void ReloadSamples();
};
