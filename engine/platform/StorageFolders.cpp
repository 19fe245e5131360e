/*
 * Works out folder paths from a process-wide override, environment variables and built-in
 * fallbacks, taking the first that applies. The functions return paths and create no folder. The
 * override moves the data root and the two paths built on it, while the assets and runtime folders
 * follow their own variables. The environment is read again on each call.
 */
#include "engine/platform/StorageFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::mutex gMutex;
std::optional<std::filesystem::path> gRootOverride;

std::optional<std::filesystem::path> FromEnv(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to nothing counts as unset, so the next fallback is tried.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::filesystem::path(v);
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace

std::filesystem::path StorageFolders::DataRoot() {
  {
    // The override is copied out under the lock, which ends with this block, before the
    // environment is looked at.
    std::lock_guard lock(gMutex);
    if (gRootOverride) return *gRootOverride;
  }
  if (auto env = FromEnv("FLOPPET_DATA_DIR")) return *env;
  if (auto xdg = FromEnv("XDG_DATA_HOME")) return *xdg / "floppet";
  if (auto home = FromEnv("HOME")) return *home / ".local" / "share" / "floppet";
  // No home at all (a bare service account): the working folder is the only sane place left.
  return std::filesystem::current_path() / ".floppet-data";
}

void StorageFolders::SetDataRoot(std::optional<std::filesystem::path> root) {
  std::lock_guard lock(gMutex);
  gRootOverride = std::move(root);
}

std::filesystem::path StorageFolders::PersistentDataPath() { return DataRoot(); }

std::filesystem::path StorageFolders::ApplicationDataPath() { return DataRoot() / "Application"; }

std::filesystem::path StorageFolders::AssetsPath() {
  if (auto env = FromEnv("FLOPPET_ASSETS")) return *env;
  std::error_code ec;
  auto beside = ExecutableDir() / "assets";
  // With `ec`, a path that cannot be checked counts as no folder instead of throwing.
  if (!beside.empty() && std::filesystem::is_directory(beside, ec)) return beside;
  return std::filesystem::path(FLOPPET_SOURCE_ASSETS);
}

std::filesystem::path StorageFolders::RuntimeDir() {
  if (auto env = FromEnv("FLOPPET_RUNTIME_DIR")) return *env;
  if (auto xdg = FromEnv("XDG_RUNTIME_DIR")) return *xdg / "floppet";
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  // The user id keeps users apart in a temp folder they share: user 1000 gets "floppet-1000".
  return tmp / ("floppet-" + std::to_string(static_cast<unsigned long>(getuid())));
}

}  // namespace engine
