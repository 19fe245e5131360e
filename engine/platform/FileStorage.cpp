#include "engine/platform/FileStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

void LogError(std::string_view what, const fs::path& path, std::string_view why) {
  Log::Error("[Storage] " + std::string(what) + " " + path.string() + ": " + std::string(why));
}

bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

template <typename Pred>
std::vector<fs::path> List(const fs::path& dir, bool quietIfMissing, Pred keep) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    if (!(quietIfMissing && ec == std::errc::no_such_file_or_directory)) LogError("cannot list", dir, ec.message());
    return out;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (keep(*it, typeEc)) out.push_back(it->path());
  }
  if (ec) LogError("listing stopped in", dir, ec.message());
  return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> FileStorage::ReadAllBytes(const fs::path& path, size_t maxBytes) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("cannot open", path, std::strerror(errno));
    return std::nullopt;
  }
  // Read in blocks instead of trusting the size up front: the file may grow while we read.
  std::vector<uint8_t> bytes;
  char block[64 * 1024];
  while (in) {
    in.read(block, sizeof block);
    size_t got = static_cast<size_t>(in.gcount());
    if (bytes.size() + got > maxBytes) {
      LogError("refusing to read", path, "larger than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    bytes.insert(bytes.end(), block, block + got);
  }
  if (in.bad()) {
    LogError("cannot read", path, std::strerror(errno));
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> FileStorage::ReadAllText(const fs::path& path, size_t maxBytes) {
  auto bytes = ReadAllBytes(path, maxBytes);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

bool FileStorage::WriteAllBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  static std::atomic<unsigned> counter{0};
  fs::path dir = path.parent_path();
  if (!dir.empty() && !CreateDirectories(dir)) return false;
  fs::path tmp = path;
  tmp += ".tmp-" + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("cannot create", tmp, std::strerror(errno));
    return false;
  }
  bool ok = WriteFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    LogError("cannot write", path, std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("cannot replace", path, std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool FileStorage::WriteAllText(const fs::path& path, std::string_view text) {
  return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileStorage::CreateDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    LogError("cannot create folder", path, ec ? ec.message() : "a file is in the way");
    return false;
  }
  return true;
}

std::vector<fs::path> FileStorage::ListFiles(const fs::path& dir, bool quietIfMissing) {
  return List(dir, quietIfMissing,
              [](const fs::directory_entry& e, std::error_code& ec) { return e.is_regular_file(ec); });
}

std::vector<fs::path> FileStorage::ListDirectories(const fs::path& dir, bool quietIfMissing) {
  return List(dir, quietIfMissing,
              [](const fs::directory_entry& e, std::error_code& ec) { return e.is_directory(ec); });
}

bool FileStorage::DeleteFile(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    LogError("not deleting folder as a file", path, "is a folder");
    return false;
  }
  fs::remove(path, ec);
  if (ec) {
    LogError("cannot delete", path, ec.message());
    return false;
  }
  return true;
}

bool FileStorage::DeleteDirectory(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) {
    LogError("cannot delete folder", path, ec.message());
    return false;
  }
  return true;
}

bool FileStorage::FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileStorage::DirectoryExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace engine
