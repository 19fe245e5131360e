#pragma once
// The overlay's floating "Pick Sample" window (id 15): the categories of the level's and the
// main sample library on the left, the chosen category's samples on the right; clicking a sample
// gives it to the sound being picked for and closes the window. A page starts a pick with Start.
#include <string>

#include "audio/SoundManager.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

namespace engine {
class DebugGui;
}
class SoundLibrary;

class SamplePicker {
 public:
  static constexpr int kWindowId = 15;
  static constexpr const char* kTitle = "Pick Sample";

  /// The sound whose sample is being chosen; the window shows while it is set.
  static inline SoundManager::SoundMaster* pickSampleSound = nullptr;
  static inline std::string pickCategoryName;
  static inline engine::Ref<SoundLibrary> pickLibrary;

  engine::Rect pickerRect{100, 100, 500, 400};
  engine::Vector2 categoryScrollPos, sampleScrollPos;

  /// Starts a pick for `master`, with the category (and library) of its present sample when it
  /// has one.
  static void Start(SoundManager::SoundMaster* master);
  static void ResetStatics();
  void DrawDebugGui(engine::DebugGui& gui);

 private:
  void DrawWindow(engine::DebugGui& gui);
};
