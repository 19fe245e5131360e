/*
 * Turns encoded sound into AudioClip objects through libsndfile. LoadFile opens a path, while Load
 * fetches packaged bytes and passes them to Decode, which lets libsndfile read memory through the
 * Mem callbacks. Both routes end in ReadAll, which checks the format, decodes everything, closes
 * the handle and builds the clip with Create.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {

// The read cursor behind libsndfile's virtual file; it borrows the bytes, so they must outlive the
// open handle.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
  // Clamping keeps pos within 0..size, which is why MemRead can count on the remaining length
  // never being negative.
  m->pos = std::clamp<sf_count_t>(base + offset, 0, size);
  return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t left = static_cast<sf_count_t>(m->bytes.size()) - m->pos;
  // Near the end this gives a short count, and 0 at the end itself, which libsndfile takes as end
  // of file.
  sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
  if (n > 0) std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Takes over the open handle and closes it on both the rejecting and the decoding path; callers
// must not use it afterwards.
std::shared_ptr<AudioClip> ReadAll(SNDFILE* file, const SF_INFO& info, std::string_view name) {
  // The channel test comes first so that the division is never by zero. The last test caps the
  // total at 2^31 samples, which is 1073741824 frames in stereo.
  if (info.channels < 1 || info.channels > 8 || info.samplerate <= 0 || info.frames < 0 ||
      info.frames > (int64_t{1} << 31) / info.channels) {
    sf_close(file);
    Log::Error("[Audio] unsupported sound format: " + std::string(name));
    return nullptr;
  }
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_count_t got = sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  // The header may promise more frames than can be decoded; the clip keeps those that arrived. The
  // count is in frames, so the size stays a multiple of the channels, as Create demands.
  samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
  return AudioClip::Create(name, info.channels, info.samplerate, std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, int channels, int frequency,
                                             std::vector<float> samples) {
  if (channels < 1 || channels > 8 || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
    throw std::invalid_argument("bad clip format");
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->data_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    Log::Error("[Audio] cannot read sound " + path.string() + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  return ReadAll(file, info, path.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetName) {
  auto bytes = Resources::LoadBytes(assetName);
  if (!bytes) {
    Log::Error("[Audio] no such sound: " + std::string(assetName));
    return nullptr;
  }
  auto clip = Decode(std::filesystem::path(assetName).stem().string(), *bytes);
  if (clip) clip->assetName_ = assetName;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view name, std::span<const uint8_t> bytes) {
  // A local is enough here: ReadAll closes the handle before this function returns, and the clip
  // holds decoded samples of its own.
  MemoryFile mem{bytes, 0};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!file) {
    Log::Error("[Audio] cannot decode sound " + std::string(name) + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  return ReadAll(file, info, name);
}

int64_t AudioClip::GetData(std::span<float> out, int64_t offsetFrames) const {
  if (offsetFrames < 0 || offsetFrames >= Samples()) return 0;
  // Only whole frames are copied: five floats of room for a stereo clip take two frames, and the
  // fifth float is left as it was.
  int64_t frames = std::min<int64_t>(static_cast<int64_t>(out.size()) / channels_, Samples() - offsetFrames);
  std::copy_n(data_.begin() + offsetFrames * channels_, frames * channels_, out.begin());
  return frames;
}

}  // namespace engine
