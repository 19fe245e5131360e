// Clips: made from samples, decoded from WAV bytes written here, read from a file and from the
// assets folder, and the errors on bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoad.h"
#include "engine/core/FrameLockstep.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "tests/engine/audio/WavBytes.h"

using namespace engine;
using audiotest::Wav16;

namespace {

// Exercises AudioClip and AudioClipLoad against WAV files in a scratch folder that each test gets
// fresh. SetUp makes the folder and points the process-wide assets root at it, so a relative name
// such as sounds/door-1.wav resolves there; TearDown puts the old root back and deletes the
// folder. The tests cover direct decoding, loads that are polled until done, and loads dropped
// early.
class Clips : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() / ("floppet-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    previous = Resources::AssetsRoot();
    Resources::SetAssetsRoot(dir);
  }
  void TearDown() override {
    Resources::SetAssetsRoot(previous);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // caller starts a load. The parent folder must already exist, since ofstream creates none.
  void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::filesystem::path dir, previous;
};

TEST_F(Clips, WithTheFrameLockstepAClipIsDecodedWhenFirstAskedFor) {
  const auto path = dir / "sounds" / "long.wav";
  // Ten seconds of stereo at 48 kHz: far longer to decode than a call takes.
  std::vector<int16_t> samples(48000 * 2 * 10, 1200);
  const auto bytes = audiotest::Wav16(2, 48000, samples);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Must be on before Start: the next lines expect the load to be done at once, with no polling.
  FrameLockstep::Set(true);
  auto load = AudioClipLoad::Start(path);
  ASSERT_TRUE(load->IsDone());
  ASSERT_NE(load->Clip(), nullptr);
  // Samples counts frames per channel: 960000 interleaved values over 2 channels give 480000.
  EXPECT_EQ(load->Clip()->Samples(), 48000 * 10);
  FrameLockstep::Set(false);
}

}  // namespace

TEST_F(Clips, DecodesWavFromBytesFilesAndAssets) {
  // Stereo, 22050 Hz, three frames: left rises, right is its negative.
  auto bytes = Wav16(2, 22050, {0, 0, 16384, -16384, -32768, 32767});
  auto clip = AudioClip::Decode("blip", bytes);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Samples(), 3);
  EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 22050);
  ASSERT_EQ(clip->Data().size(), 6u);
  // 16-bit values are divided by 32768: 16384 becomes 0.5 and -32768 exactly -1.
  EXPECT_FLOAT_EQ(clip->Data()[2], 0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[3], -0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[4], -1.0f);

  std::vector<float> part(4);
  // The offset and the result are in frames, not floats: a buffer of 4 floats holds 2 stereo
  // frames, so reading from frame 1 yields frames 1 and 2. Offset 3 is the end of the clip and
  // yields 0.
  EXPECT_EQ(clip->GetData(part, 1), 2);
  EXPECT_FLOAT_EQ(part[0], 0.5f);
  EXPECT_EQ(clip->GetData(part, 3), 0);

  Write(dir / "sounds" / "door-1.wav", bytes);
  auto fromFile = AudioClip::LoadFile(dir / "sounds" / "door-1.wav");
  ASSERT_TRUE(fromFile);
  // The name is the file name without folder or extension. Only a clip loaded through the assets
  // root also keeps its relative path as AssetName.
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
  auto truncated = Wav16(1, 8000, {1, 2, 3, 4});
  // A RIFF header and a fmt chunk need at least 36 bytes, so a cut at 20 leaves no sample data.
  truncated.resize(20);
  EXPECT_FALSE(AudioClip::Decode("cut", truncated));
  EXPECT_FALSE(AudioClip::LoadFile(dir / "missing.wav"));
  EXPECT_FALSE(AudioClip::Load("sounds/missing.wav"));
  EXPECT_FALSE(AudioClip::Load("../escape.wav"));
  // At least one logged error for each of the five failed loads above; the throwing calls come
  // after this count.
  EXPECT_GE(log.Entries().size(), 5u);

  // Create throws where loading returns null: for zero channels, for 3 samples that don't fill
  // whole stereo frames, and for a zero rate.
  EXPECT_THROW(AudioClip::Create("x", 0, 48000, {}), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("x", 2, 48000, {1, 2, 3}), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("x", 1, 0, {1}), std::invalid_argument);
}

// The asynchronous load as the sample library uses it: a routine waits frame by frame.
TEST_F(Clips, AsyncLoadIsPolledByARoutine) {
  Write(dir / "sounds" / "door-2.wav", Wav16(1, 22050, {0, 16384, -16384, 8192}));
  struct Case {
    const char* what;
    std::filesystem::path path;
    bool readable;
  };
  for (const Case& c : {Case{"a wav file", dir / "sounds" / "door-2.wav", true},
                        Case{"a missing file", dir / "sounds" / "none.wav", false}}) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so errors from one can't count in another.
    LogCapture log;
    Engine scene;
    auto load = AudioClipLoad::Start(c.path);
    std::shared_ptr<AudioClip> got;
    bool finished = false;
    int framesWaited = 0;
    // The lambda captures nothing and takes its state as parameters, which are copied into the
    // coroutine frame. The shared pointer thus keeps the load alive across waits, while the
    // references need the locals above to outlive the last resume.
    auto routine = [](std::shared_ptr<AudioClipLoad> l, std::shared_ptr<AudioClip>& out, bool& fin,
                      int& frames) -> Routine {
      while (!l->IsDone()) {
        ++frames;
        co_await NextFrame();
      }
      out = l->Clip();
      fin = true;
    };
    scene.StartGlobalRoutine(routine(load, got, finished, framesWaited));
    // The sleep gives the load real time between frames, and the bound turns a load that never
    // finishes into a failure instead of a hang.
    for (int i = 0; i < 2000 && !finished; ++i) {
      scene.Frame();
      if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(finished);
    EXPECT_TRUE(load->IsDone());
    if (c.readable) {
      ASSERT_TRUE(got);
      EXPECT_EQ(got->Samples(), 4);
      EXPECT_FLOAT_EQ(got->Data()[1], 0.5f);
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    } else {
      EXPECT_FALSE(got);
      EXPECT_GE(log.Count(LogLevel::Error), 1u);
    }
  }
}

TEST_F(Clips, AsyncLoadDroppedMidwayJoinsItsWorker) {
  // Four seconds of audio make it likely that decoding is still under way when the handle is
  // dropped.
  Write(dir / "sounds" / "long.wav", Wav16(1, 22050, std::vector<int16_t>(22050 * 4, 1000)));
  for (int i = 0; i < 8; ++i) {
    auto load = AudioClipLoad::Start(dir / "sounds" / "long.wav");
    EXPECT_FALSE(load->Path().empty());
  }  // each destroyed at once: the destructor waits, no thread outlives its request
  // After eight dropped loads of the same file, one that is kept must still deliver the whole
  // clip.
  auto load = AudioClipLoad::Start(dir / "sounds" / "long.wav");
  for (int i = 0; i < 10000 && !load->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(load->IsDone());
  ASSERT_TRUE(load->Clip());
  EXPECT_EQ(load->Clip()->Samples(), 22050 * 4);
}
