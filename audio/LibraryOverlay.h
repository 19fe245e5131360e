#pragma once
// The overlay's library page: the categories of one sample library and the chosen category's
// samples with their level, pitch, spreads and crossfade; "Save Library" writes library.txt and
// "Reload Library" scans the sample folders again.
#include <memory>
#include <string>

#include "audio/SoundLibrary.h"
#include "engine/math/Vector2.h"

namespace engine {
class DebugGui;
}

class LibraryOverlay {
 public:
  explicit LibraryOverlay(bool main = false) : showMain(main) {}
  SoundLibrary* activeLibrary = nullptr;
  bool showMain = false;
  std::shared_ptr<SoundLibrary::SampleCategory> activeCategory;
  engine::Vector2 categoryScrollPos, sampleScrollPos;

  /// The sample's name with " SL" (switch, loops), " S" (switch) or " L" (loops).
  static std::string SampleLabel(const SoundLibrary::SerializedSample& s);
  void DrawDebugGui(engine::DebugGui& gui, float top);
};
