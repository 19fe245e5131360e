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
#include <filesystem>
#include <memory>
#include <string>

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
