/*
 * Finds font files through fontconfig, opens them with FreeType and draws glyphs on demand into a
 * pixel buffer in memory that backs one shared texture. FaceFor picks the face for a character,
 * Glyph renders each variant once and caches it, and FlushAtlas uploads the buffer, so a new glyph
 * reaches the texture only at the next flush. When the buffer is full it is emptied and the
 * generation goes up; UVs taken before that no longer match their glyphs and must be fetched
 * again.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Side of the square atlas in texels; at four bytes each the buffer takes 2048 * 2048 * 4 bytes,
// 16 MiB.
constexpr int kAtlasSize = 2048;
// Lets FlushAtlas see whether the library exists without creating it, which a call to Instance
// would do.
FontLibrary* g_fonts = nullptr;
}  // namespace

FontLibrary& FontLibrary::Instance() {
  static std::unique_ptr<FontLibrary> lib(new FontLibrary());
  g_fonts = lib.get();
  return *lib;
}

void FontLibrary::FlushAtlas() {
  if (!g_fonts || !g_fonts->dirty_) return;
  g_fonts->atlas_->LoadRawData(g_fonts->pixels_);
  g_fonts->atlas_->Apply(false);
  g_fonts->dirty_ = false;
}

FontLibrary::FontLibrary() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType failed to start");
  library_ = lib;
  // Latin and Cyrillic first, then a face per script family the menus' languages need.
  // Fontconfig needs region codes for Chinese: plain "zh" would match a Latin face.
  for (const char* pattern : {"Noto Sans UI:lang=en", "sans-serif:lang=ru", "Noto Sans Arabic UI:lang=ar",
                              "Noto Sans Thai UI:lang=th", "sans-serif:lang=zh-cn", "sans-serif:lang=zh-tw",
                              "sans-serif:lang=ja", "sans-serif:lang=ko", "sans-serif:lang=he", "sans-serif"})
    AddFace(pattern);
  if (faces_.empty()) throw std::runtime_error("No font found");
  atlas_ = Texture2D::Create(kAtlasSize, kAtlasSize, TextureFormat::RGBA32, false);
  atlas_->SetName("Glyph Atlas");
  atlas_->SetWrapMode(TextureWrapMode::Clamp);
  ClearAtlas();
}

FontLibrary::~FontLibrary() {
  // Faces go before the library: FT_Done_FreeType frees the faces still open, so closing them
  // afterwards would touch freed memory.
  for (auto& f : faces_) FT_Done_Face(static_cast<FT_Face>(f.face));
  FT_Done_FreeType(static_cast<FT_Library>(library_));
  // Fontconfig's configuration was loaded for our look-ups; nobody else in the game uses it.
  FcFini();
  if (g_fonts == this) g_fonts = nullptr;
}

// Adds the font that matches a pattern to the end of the chain. Fontconfig answers with its
// nearest font even when none fits well, so several patterns can give the same one; a file and
// index pair is kept once. The chain may thus be shorter than the pattern list, and a face's index
// is not its pattern's position.
void FontLibrary::AddFace(const std::string& pattern) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!match) return;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // Copied because the string belongs to the match, which is destroyed below.
    std::string path(reinterpret_cast<const char*>(file));
    bool known = std::any_of(faces_.begin(), faces_.end(),
                             [&](const FaceEntry& e) { return e.file == path && e.index == index; });
    FT_Face face = nullptr;
    if (!known && FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), index, &face) == 0) {
      faces_.push_back({path, index, face, 0});
    } else if (!known) {
      Log::Warning("[UI] could not open font " + path);
    }
  }
  FcPatternDestroy(match);
}

// Sizes are set lazily on the one FT_Face per entry, so asking for another size also changes the
// face that earlier callers hold. Call this again before using a face at a given size. An index
// outside the chain throws std::out_of_range.
void* FontLibrary::Face(int index, int pixelSize) {
  FaceEntry& e = faces_.at(static_cast<size_t>(index));
  if (e.size != pixelSize) {
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(e.face), 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
    e.size = pixelSize;
  }
  return e.face;
}

int FontLibrary::IndexOf(const void* ftFace) const {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].face == ftFace) return static_cast<int>(i);
  // An unknown face gives the same answer as the first one, so the result can't be used to test
  // membership.
  return 0;
}

bool FontLibrary::HasGlyph(int face, char32_t c) {
  if (face < 0 || face >= FaceCount()) return false;
  // FreeType returns glyph index 0 for a character the face lacks.
  return FT_Get_Char_Index(static_cast<FT_Face>(faces_[static_cast<size_t>(face)].face), c) != 0;
}

int FontLibrary::FaceFor(char32_t c, int preferred) {
  if (HasGlyph(preferred, c)) return preferred;
  for (int i = 0; i < FaceCount(); ++i)
    if (HasGlyph(i, c)) return i;
  return 0;
}

// Measured on the first face only, so line height doesn't vary with the fallback faces a text
// uses. FreeType counts in 1/64 pixel: 1184 becomes 18.5.
FontMetrics FontLibrary::Metrics(int pixelSize) {
  FT_Face f = static_cast<FT_Face>(Face(0, pixelSize));
  FontMetrics m;
  m.ascender = static_cast<float>(f->size->metrics.ascender) / 64.0f;
  // FreeType's descender is negative below the baseline; the sign is turned to fit FontMetrics.
  m.descender = -static_cast<float>(f->size->metrics.descender) / 64.0f;
  m.lineHeight = std::max(static_cast<float>(f->size->metrics.height) / 64.0f, m.ascender + m.descender);
  return m;
}

void FontLibrary::ClearAtlas() {
  pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  // White everywhere; the coverage is in alpha, so vertex colours tint the glyphs.
  for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
  // A solid texel at the origin for anything drawn untextured with the atlas bound.
  shelfX_ = 0;
  shelfY_ = 0;
  shelfH_ = 0;
  // The cached UVs die with the pixels, and so do references that Glyph returned earlier.
  glyphs_.clear();
  ++generation_;
  dirty_ = true;
}

// Packs glyphs left to right on shelves as high as their tallest glyph, with an empty texel round
// each so that filtering doesn't pick up a neighbour. On an empty atlas two 10 by 12 glyphs land
// at (1, 1) and (13, 1), and the next shelf starts at row 14. Returns false, leaving x and y
// alone, when there is no room.
bool FontLibrary::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 2 > kAtlasSize) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 2 > kAtlasSize) return false;
  x = shelfX_ + 1;
  y = shelfY_ + 1;
  shelfX_ += w + 2;
  shelfH_ = std::max(shelfH_, h + 2);
  return true;
}

// The reference points into the cache and holds until the atlas is cleared, which a later call for
// a new glyph may do. A glyph that fails to load is cached as an empty image, so it isn't tried
// again.
const GlyphImage& FontLibrary::Glyph(int face, uint32_t glyphIndex, int pixelSize, bool bold, bool italic) {
  auto key = std::make_tuple(face, glyphIndex, pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0));
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphImage img;
  FT_Face f = static_cast<FT_Face>(Face(face, pixelSize));
  if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
    FT_GlyphSlot slot = f->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (italic) {
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
        FT_Outline_Transform(&slot->outline, &shear);
      }
      // The strength is in 1/64 pixel: at size 32 it is 96, or 1.5 pixels, and it never drops
      // below half a pixel.
      if (bold) FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, pixelSize * 3));
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      img.left = slot->bitmap_left;
      img.top = slot->bitmap_top;
      img.width = w;
      img.height = h;
      int x = 0, y = 0;
      if (w > 0 && h > 0) {
        if (!Place(w, h, x, y)) {
          Log::Warning("[UI] glyph atlas full; starting it again");
          ClearAtlas();
          // On an empty atlas this fails only for a glyph bigger than the atlas itself; it is
          // cached as empty.
          if (!Place(w, h, x, y)) return glyphs_[key] = GlyphImage{};
        }
        for (int r = 0; r < h; ++r) {
          const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
          // With y = 1 and h = 12 the bitmap's top row goes to atlas row 12 and its last to row 1.
          int ay = y + (h - 1 - r);  // texture rows run bottom-up
          for (int c = 0; c < w; ++c)
            pixels_[(static_cast<size_t>(ay) * kAtlasSize + static_cast<size_t>(x + c)) * 4 + 3] = row[c];
        }
        img.uv = Rect(static_cast<float>(x) / kAtlasSize, static_cast<float>(y) / kAtlasSize,
                      static_cast<float>(w) / kAtlasSize, static_cast<float>(h) / kAtlasSize);
        dirty_ = true;
      }
    }
  }
  // A glyph without pixels, such as a space, is cached too but takes no atlas room.
  return glyphs_[key] = img;
}

}  // namespace engine
