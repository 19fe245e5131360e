#pragma once
// The fonts text is drawn with: a fallback chain of faces found through fontconfig (a Latin and
// Cyrillic face first, then Arabic, Thai, Chinese, Japanese and Korean ones), FreeType glyph
// rendering with synthetic bold and italic, and one glyph atlas texture every label shares.
// Created on first use; one per process.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphImage {
  Rect uv;       ///< in the atlas, (0, 0) lower left
  int left = 0;  ///< bitmap's left edge from the pen position, pixels
  int top = 0;   ///< bitmap's top edge above the baseline, pixels
  int width = 0, height = 0;
};

struct FontMetrics {
  float ascender = 0;   ///< above the baseline, pixels
  float descender = 0;  ///< below the baseline, pixels (positive)
  float lineHeight = 0;
};

class FontLibrary {
 public:
  static FontLibrary& Instance();
  /// Uploads glyphs added since the last call (no-op before the library exists).
  static void FlushAtlas();
  ~FontLibrary();

  /// Faces of the chain, in fallback order.
  int FaceCount() const { return static_cast<int>(faces_.size()); }
  /// The FreeType face (an FT_Face) of a chain entry, at that pixel size.
  void* Face(int index, int pixelSize);
  /// The chain index of a FreeType face (0 when it is none of ours).
  int IndexOf(const void* ftFace) const;
  const std::string& FaceFile(int index) const { return faces_.at(static_cast<size_t>(index)).file; }
  /// The first face of the chain that has the character, preferring `preferred` when it does;
  /// 0 when none has it.
  int FaceFor(char32_t c, int preferred = -1);
  bool HasGlyph(int face, char32_t c);
  FontMetrics Metrics(int pixelSize);

  /// A rendered glyph (cached), placed in the atlas.
  const GlyphImage& Glyph(int face, uint32_t glyphIndex, int pixelSize, bool bold, bool italic);
  const std::shared_ptr<Texture2D>& Atlas() const { return atlas_; }
  /// Bumped whenever the atlas was cleared for lack of room.
  uint64_t AtlasGeneration() const { return generation_; }

 private:
  FontLibrary();
  struct FaceEntry {
    std::string file;
    int index = 0;
    void* face = nullptr;
    int size = 0;
  };
  void AddFace(const std::string& pattern);
  bool Place(int w, int h, int& x, int& y);
  void ClearAtlas();

  void* library_ = nullptr;
  std::vector<FaceEntry> faces_;
  std::shared_ptr<Texture2D> atlas_;
  std::vector<uint8_t> pixels_;
  bool dirty_ = false;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint64_t generation_ = 0;
  std::map<std::tuple<int, uint32_t, int, int>, GlyphImage> glyphs_;
};

}  // namespace engine
