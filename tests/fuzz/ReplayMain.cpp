// Driver used when a fuzz target is built without libFuzzer: it replays every file of the seed
// folders given on the command line, then a fixed batch of pseudo-random inputs, so the target's
// code is exercised by ordinary test runs (and under the sanitizer build) on every compiler.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[i], ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::mt19937 rng(12345);
  std::vector<uint8_t> buf;
  for (int n = 0; n < 3000; ++n) {
    buf.resize(rng() % 600);
    for (auto& b : buf) b = static_cast<uint8_t>(rng());
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("replayed %d seed files and 3000 random inputs\n", replayed);
  return 0;
}
