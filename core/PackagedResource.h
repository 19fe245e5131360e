#pragma once
// Packaged resources as the resource catalogue sees them. The render and audio layers adapt
// their textures, pictures, text assets and clips to these when they fill the catalogue.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {
class AudioClip;
}

class IPackagedResource {
 public:
  virtual ~IPackagedResource() = default;
  virtual std::string Name() const = 0;
};

class IPackagedTexture : public IPackagedResource {
 public:
  /// True for the packed 16-bit format with 4 bits per channel (ARGB 4444).
  virtual bool IsArgb4444() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual std::vector<engine::Color32> GetPixels32() const = 0;
  virtual void SetPixels32(std::span<const engine::Color32> pixels) = 0;
  /// Uploads the pixels; `updateMipmaps` false keeps the mip levels as they are.
  virtual void Apply(bool updateMipmaps) = 0;
};

/// A picture (sprite) with its texture.
class IPackagedPicture : public IPackagedResource {
 public:
  virtual std::shared_ptr<IPackagedTexture> Texture() const = 0;
};

/// A music track; its audio is read the first time it is asked for (null when it cannot be).
class IPackagedClip : public IPackagedResource {
 public:
  virtual std::shared_ptr<engine::AudioClip> Clip() const = 0;
};

class IPackagedText : public IPackagedResource {
 public:
  virtual std::string Text() const = 0;
};
