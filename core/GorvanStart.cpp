/*
 * Walks the assets folder, sorts the relative names, then loads and logs them one by one. The
 * reported type is judged from the path alone, not from the content.
 */
#include "core/GorvanStart.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;

std::string GorvanStart::ResourceTypeName(std::string_view path) {
  std::string ext(fs::path(path).extension().string());
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "Texture2D";
  if (ext == ".wav" || ext == ".ogg") return "AudioClip";
  if (ext == ".ttf" || ext == ".otf") return "Font";
  if (ext == ".glsl" || ext == ".vert" || ext == ".frag") return "Shader";
  // The prefix needs a root-relative path with forward slashes, as generic_string() gives, and its
  // case counts.
  if (ext == ".json" && path.starts_with("scenes/")) return "Scene";
  return "TextAsset";
}

void GorvanStart::OnFirstFrame() {
  const fs::path root = engine::Resources::AssetsRoot();
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw on a file system error; a failed step ends the walk and the
  // names gathered so far are still listed.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  // Directory iteration order is unspecified.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // Loaded as the catalogue would load it; a file that cannot be read is not listed.
    if (!engine::Resources::LoadBytes(name)) continue;
    engine::Log::Info("object: " + name + " : " + ResourceTypeName(name), GetObject().Name());
  }
}
