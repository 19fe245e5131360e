#pragma once
// The media tests' video: one second of a plain red 64x48 picture at 25 frames a second with a
// 440 Hz tone at 44.1 kHz, made by the ffmpeg tool into `file`. Callers skip when it is missing.
#include <filesystem>

#include "tests/engine/platform/TestServers.h"

namespace floppet_test {

inline bool HaveVideoTool() { return HaveProgram("ffmpeg"); }

/// Writes the test video; true on success.
inline bool MakeRedToneVideo(const std::filesystem::path& file, double seconds = 1.0) {
  return RunProgram({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:size=64x48:rate=25",
                     "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", std::to_string(seconds),
                     "-c:v", "mpeg4", "-pix_fmt", "yuv420p", "-c:a", "aac", file.string()}) == 0;
}

}  // namespace floppet_test
