#pragma once
// A developer aid: on its first frame it loads every packaged resource (every file under the
// assets root, folders included, in name order) and logs one line for each,
// "object: <name> : <type>", where the name is the path below the root and the type the kind of
// resource the file holds (see ResourceTypeName).
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

class GorvanStart : public engine::Component {
 public:
  void OnFirstFrame() override;

  /// The kind of resource a packaged file holds, by its extension (case ignored): "Texture2D"
  /// (png, jpg, jpeg), "AudioClip" (wav, ogg), "Font" (ttf, otf), "Shader" (glsl, vert, frag),
  /// "Scene" (json under scenes/), otherwise "TextAsset".
  static std::string ResourceTypeName(std::string_view path);
};
