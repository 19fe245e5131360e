// Clips: made from samples, decoded from WAV bytes written here, read from a file and from the
// assets folder, and the errors on bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/// A 16-bit PCM WAV file of interleaved frames.
std::vector<uint8_t> Wav(int channels, int rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put(b, 36 + data, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, static_cast<uint32_t>(channels), 2);
  Put(b, static_cast<uint32_t>(rate), 4);
  Put(b, static_cast<uint32_t>(rate * channels * 2), 4);
  Put(b, static_cast<uint32_t>(channels * 2), 2);
  Put(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put(b, data, 4);
  for (int16_t s : samples) Put(b, static_cast<uint16_t>(s), 2);
  return b;
}

class Clips : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("floppet-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    previous = Resources::AssetsRoot();
    Resources::SetAssetsRoot(dir);
  }
  void TearDown() override {
    Resources::SetAssetsRoot(previous);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::filesystem::path dir, previous;
};

}  // namespace

TEST_F(Clips, DecodesWavFromBytesFilesAndAssets) {
  // Stereo, 22050 Hz, three frames: left rises, right is its negative.
  auto bytes = Wav(2, 22050, {0, 0, 16384, -16384, -32768, 32767});
  auto clip = AudioClip::Decode("blip", bytes);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Samples(), 3);
  EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 22050);
  ASSERT_EQ(clip->Data().size(), 6u);
  EXPECT_FLOAT_EQ(clip->Data()[2], 0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[3], -0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[4], -1.0f);

  std::vector<float> part(4);
  EXPECT_EQ(clip->GetData(part, 1), 2);
  EXPECT_FLOAT_EQ(part[0], 0.5f);
  EXPECT_EQ(clip->GetData(part, 3), 0);

  Write(dir / "sounds" / "door-1.wav", bytes);
  auto fromFile = AudioClip::LoadFile(dir / "sounds" / "door-1.wav");
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->Name(), "door-1");
  EXPECT_EQ(fromFile->Samples(), 3);
  auto fromAssets = AudioClip::Load("sounds/door-1.wav");
  ASSERT_TRUE(fromAssets);
  EXPECT_EQ(fromAssets->Name(), "door-1");
  EXPECT_EQ(fromAssets->AssetName(), "sounds/door-1.wav");
  EXPECT_EQ(fromFile->AssetName(), "");
  EXPECT_EQ(std::vector<float>(fromAssets->Data().begin(), fromAssets->Data().end()),
            std::vector<float>(clip->Data().begin(), clip->Data().end()));
}

TEST_F(Clips, BadInputGivesNullAndAnError) {
  LogCapture log;
  std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_FALSE(AudioClip::Decode("junk", junk));
  auto truncated = Wav(1, 8000, {1, 2, 3, 4});
  truncated.resize(20);
  EXPECT_FALSE(AudioClip::Decode("cut", truncated));
  EXPECT_FALSE(AudioClip::LoadFile(dir / "missing.wav"));
  EXPECT_FALSE(AudioClip::Load("sounds/missing.wav"));
  EXPECT_FALSE(AudioClip::Load("../escape.wav"));
  EXPECT_GE(log.Entries().size(), 5u);

  EXPECT_THROW(AudioClip::Create("x", 0, 48000, {}), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("x", 2, 48000, {1, 2, 3}), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("x", 1, 0, {1}), std::invalid_argument);
}
