/*
 * Maps relative resource names to files under one assets root and reads or lists them. Loading,
 * listing and existence checks all pass through the same name check, which then joins the name to
 * the root. The root is found on first use, or set explicitly, and shared by all callers under a
 * mutex.
 */
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::mutex g_mutex;
std::optional<fs::path> g_root;

// Tries the start folder and its parents, eight folders at most: from /a/b it tests /a/b/assets,
// /a/assets, then /assets.
std::optional<fs::path> SearchUp(fs::path from) {
  std::error_code ec;
  for (int i = 0; i < 8 && !from.empty(); ++i) {
    fs::path candidate = from / "assets";
    if (fs::is_directory(candidate, ec)) return candidate;
    // The filesystem root is its own parent, so the climb ends there.
    if (from == from.parent_path()) break;
    from = from.parent_path();
  }
  return std::nullopt;
}

}  // namespace

fs::path Resources::AssetsRoot() {
  std::lock_guard lock(g_mutex);
  // The first answer is kept; later changes to the environment or working directory have no
  // effect.
  if (g_root) return *g_root;
  if (const char* env = std::getenv("FLOPPET_ASSETS"); env && *env) {
    g_root = fs::path(env);
  } else {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The executable's location goes before the working directory, so the result depends less on
    // where the program was started.
    std::optional<fs::path> found = ec ? std::nullopt : SearchUp(exe.parent_path());
    if (!found) found = SearchUp(fs::current_path(ec));
    g_root = found.value_or(fs::path("assets"));
  }
  return *g_root;
}

void Resources::SetAssetsRoot(const fs::path& root) {
  std::lock_guard lock(g_mutex);
  g_root = root;
}

std::optional<fs::path> Resources::Resolve(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return std::nullopt;
  fs::path p(name);
  // Joining an absolute path would discard the assets root altogether.
  if (p.is_absolute() || p.has_root_name()) return std::nullopt;
  // Compares whole path parts: "a/../b" is refused, "a..b" is allowed.
  for (const auto& part : p)
    if (part == "..") return std::nullopt;
  return AssetsRoot() / p;
}

bool Resources::Exists(std::string_view name) {
  auto p = Resolve(name);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view name) {
  auto p = Resolve(name);
  if (!p) {
    Log::Error("resource name refused: " + std::string(name));
    return std::nullopt;
  }
  // A folder opens as a stream but fails (throws) on the first read: only files are data.
  std::error_code ec;
  // A missing file returns empty without a log line, unlike a refused name or a failed read.
  if (!fs::is_regular_file(*p, ec)) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    Log::Error("resource '" + std::string(name) + "' could not be read: " + e.what());
    return std::nullopt;
  }
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  auto bytes = LoadBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
  std::vector<std::string> out;
  auto dir = Resolve(folder);
  std::error_code ec;
  if (!dir || !fs::is_directory(*dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(*dir, ec)) {
    if (!e.is_regular_file()) continue;
    // The extension includes its dot, as in ".png"; an empty one accepts every file.
    if (!extension.empty() && e.path().extension() != extension) continue;
    // Keeps the folder prefix, so "ui" gives "ui/a.png", which can be passed straight to the
    // loaders.
    out.push_back((fs::path(folder) / e.path().filename()).generic_string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
