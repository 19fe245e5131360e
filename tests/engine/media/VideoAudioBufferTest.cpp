// The sound hand-over between the frame loop and the audio thread: order across the ring's end,
// running dry, overflow, a block of the wrong shape, and a writer and a reader on two threads.
#include "engine/media/VideoAudioBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::VideoAudioBuffer;

namespace {

// Stereo frames whose left sample counts up from `first` (right is its negative).
std::vector<float> Frames(int first, int count) {
  std::vector<float> v;
  for (int i = 0; i < count; ++i) {
    v.push_back(static_cast<float>(first + i));
    v.push_back(-static_cast<float>(first + i));
  }
  return v;
}

}  // namespace

TEST(VideoAudioBuffer, KeepsOrderAcrossTheEndOfTheRing) {
  VideoAudioBuffer b(2, 8);
  std::vector<float> out(2 * 5);
  int next = 0, expect = 0;
  // Writes of 5 and reads of 5 move the ends round a ring of 8 several times.
  for (int round = 0; round < 6; ++round) {
    b.Write(Frames(next, 5));
    next += 5;
    ASSERT_EQ(b.Read(out, 2), 5u);
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(out[2 * i], float(expect)) << "round " << round;
      ASSERT_EQ(out[2 * i + 1], -float(expect));
      ++expect;
    }
  }
  EXPECT_EQ(b.FramesQueued(), 0u);
  EXPECT_EQ(b.FramesDropped(), 0);
  EXPECT_EQ(b.FramesShort(), 0);
}

TEST(VideoAudioBuffer, RunningDryOverflowAndWrongShape) {
  VideoAudioBuffer b(2, 8);
  std::vector<float> out(2 * 6, 7.0f);
  b.Write(Frames(1, 4));
  EXPECT_EQ(b.Read(out, 2), 4u);
  EXPECT_EQ(out[6], 4.0f);
  for (size_t i = 8; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << "the missing frames are silent";
  EXPECT_EQ(b.FramesShort(), 2);

  // Full: the oldest frames make room for the newest.
  b.Write(Frames(10, 6));
  b.Write(Frames(16, 5));
  EXPECT_EQ(b.FramesQueued(), 8u);
  EXPECT_EQ(b.FramesDropped(), 3);
  std::vector<float> all(2 * 8);
  ASSERT_EQ(b.Read(all, 2), 8u);
  EXPECT_EQ(all[0], 13.0f);
  EXPECT_EQ(all[14], 20.0f);
  // More than the ring holds at once: only the newest fit.
  b.Write(Frames(100, 12));
  ASSERT_EQ(b.Read(all, 2), 8u);
  EXPECT_EQ(all[0], 104.0f);
  EXPECT_EQ(b.FramesDropped(), 7);

  // A mono block cannot take stereo frames: silent, nothing consumed. A half frame is not written.
  b.Write(Frames(50, 2));
  std::vector<float> mono(4, 1.0f);
  EXPECT_EQ(b.Read(mono, 1), 0u);
  EXPECT_EQ(mono, std::vector<float>(4, 0.0f));
  EXPECT_EQ(b.FramesQueued(), 2u);
  b.Write(std::vector<float>{1.0f});
  EXPECT_EQ(b.FramesQueued(), 2u);
  b.Clear();
  EXPECT_EQ(b.FramesQueued(), 0u);
}

TEST(VideoAudioBuffer, WriterAndReaderOnTwoThreads) {
  VideoAudioBuffer b(2, 4800);
  constexpr int kTotal = 200000;
  std::atomic<bool> done{false};
  std::atomic<int> got{0};
  std::atomic<bool> ordered{true};
  std::thread reader([&] {
    std::vector<float> block(2 * 480);
    int expect = 0;
    while (!done || b.FramesQueued() > 0) {
      size_t n = b.Read(block, 2);
      for (size_t i = 0; i < n; ++i)
        if (block[2 * i] != float(expect++)) ordered = false;
      got += static_cast<int>(n);
      if (n == 0) std::this_thread::yield();
    }
  });
  for (int sent = 0; sent < kTotal; sent += 1000) {
    while (b.FramesQueued() > 3000) std::this_thread::yield();  // never overflow: every frame arrives
    b.Write(Frames(sent, 1000));
  }
  done = true;
  reader.join();
  EXPECT_EQ(got.load(), kTotal);
  EXPECT_TRUE(ordered.load());
  EXPECT_EQ(b.FramesDropped(), 0);
}
