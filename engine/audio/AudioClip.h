#pragma once
// A sound held whole in memory as interleaved 32-bit float frames. Immutable once made, so the
// audio thread reads it without locks; shared between sources by std::shared_ptr.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// A clip of the given interleaved samples; throws std::invalid_argument("bad clip format")
  /// unless channels is 1..8, frequency > 0 and the sample count is a whole number of frames.
  static std::shared_ptr<AudioClip> Create(std::string_view name, int channels, int frequency,
                                           std::vector<float> samples);
  /// A clip decoded from a file in any format libsndfile reads (WAV, AIFF, FLAC, Ogg...);
  /// null and an error in the log when it cannot be read.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path);
  /// The same from the packaged assets (engine::Resources), by name.
  static std::shared_ptr<AudioClip> Load(std::string_view assetName);
  /// The same from encoded bytes held in memory.
  static std::shared_ptr<AudioClip> Decode(std::string_view name, std::span<const uint8_t> bytes);

  const std::string& Name() const { return name_; }
  /// The asset name it was loaded by (Load), else empty.
  const std::string& AssetName() const { return assetName_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  /// Length in sample frames.
  int64_t Samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
  /// Length in seconds.
  float Length() const { return static_cast<float>(static_cast<double>(Samples()) / frequency_); }
  /// Every frame, channels interleaved.
  std::span<const float> Data() const { return data_; }
  /// Copies frames starting at `offsetFrames` into `out` (interleaved); returns frames copied.
  int64_t GetData(std::span<float> out, int64_t offsetFrames) const;

 private:
  AudioClip() = default;
  std::string name_;
  std::string assetName_;
  int channels_ = 1;
  int frequency_ = 48000;
  std::vector<float> data_;
};

}  // namespace engine
