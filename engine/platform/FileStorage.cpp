/*
 * Reads, replaces, lists and deletes whole files, turning system errors into log lines and return
 * values. Both kinds of write fill a temporary file beside the target and pass it to
 * FillAndReplace, which renames it into place or removes it. WriteAllBytes puts its process id
 * into the temporary name, and RemoveStaleTempFiles later reads that id back to tell abandoned
 * files from ones still being written. The listing calls share one template that differs only in
 * its filter.
 */
#include "engine/platform/FileStorage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

// write() may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. A signal that interrupts the call is no failure; the same bytes are tried again.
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
  // A failed increment turns the iterator into the end iterator, so the loop may finish with `ec`
  // set; the check after it reports that. Entries found before the failure are still returned.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // The filter gets its own error code, so an entry whose type cannot be read is skipped without
    // ending the listing.
    std::error_code typeEc;
    if (keep(*it, typeEc)) out.push_back(it->path());
  }
  if (ec) LogError("listing stopped in", dir, ec.message());
  return out;
}

// The pid in "<name>.tmp-<pid>-<n>", the name WriteAllBytes gives its temporary file; 0 when the
// name is not of that form.
long TempFileOwner(const std::string& name) {
  // The last marker counts, since the file's own name may contain ".tmp-" too.
  // "save.json.tmp-4321-7" leaves "4321-7", so the dash is at 4 and the pid is 4321.
  size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return 0;
  std::string_view rest = std::string_view(name).substr(at + 5);
  size_t dash = rest.find('-');
  // Both numbers must be present, and the pid may have nine digits at most, which keeps std::stol
  // below from overflowing.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return 0;
  auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
  return std::stol(std::string(rest.substr(0, dash)));
}

// Signal 0 delivers nothing; kill only checks that the process exists. Only ESRCH counts as gone,
// so in doubt the file is kept.
bool ProcessRuns(long pid) {
  // This process counts as running too (kill succeeds); EPERM: it runs, as another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

int FileStorage::RemoveStaleTempFiles(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) return 0;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    // is_regular_file follows symbolic links, so links are ruled out separately.
    if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
    long pid = TempFileOwner(it->path().filename().string());
    if (pid <= 0 || ProcessRuns(pid)) continue;
    std::error_code rmEc;
    // remove returns false without an error when the file has already vanished; that is neither
    // counted nor logged.
    if (fs::remove(it->path(), rmEc)) {
      ++removed;
      Log::Info("[Storage] deleted " + it->path().string() + ", left by an interrupted write");
    } else if (rmEc) {
      LogError("cannot delete", it->path(), rmEc.message());
    }
  }
  if (ec) LogError("stopped looking for stale temporary files in", dir, ec.message());
  return removed;
}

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
  // The last block is usually short: read() then sets the end and fail bits and ends the loop, but
  // gcount still gives the bytes that arrived, and they are kept.
  while (in) {
    in.read(block, sizeof block);
    size_t got = static_cast<size_t>(in.gcount());
    // Checked before the block is appended, so the result never grows past the cap. A file of
    // exactly `maxBytes` is accepted.
    if (bytes.size() + got > maxBytes) {
      LogError("refusing to read", path, "larger than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    bytes.insert(bytes.end(), block, block + got);
  }
  // Reaching the end also sets the fail bit; only the bad bit means a real read error.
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

namespace {

// Writes `bytes` to the open temporary file `fd` at `tmp` (synced first when `sync`), closes it and
// renames it over `path`; on any failure logs it and removes the temporary file.
bool FillAndReplace(int fd, const fs::path& tmp, const fs::path& path, std::span<const uint8_t> bytes, bool sync) {
  // The sync must come before the rename. Otherwise a power cut could leave the new name pointing
  // at data that never reached the disk.
  bool ok = WriteFully(fd, bytes.data(), bytes.size()) && (!sync || ::fsync(fd) == 0);
  // Kept at once, because close() may overwrite errno.
  const int err = errno;
  // close() stands on the left of && so that the descriptor is released after a failed write too.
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
  return true;
}

}  // namespace

bool FileStorage::WriteAllBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  static std::atomic<unsigned> counter{0};
  fs::path dir = path.parent_path();
  if (!dir.empty() && !CreateDirectories(dir)) return false;
  fs::path tmp = path;
  // Pid and counter keep writers in different processes and threads off each other's temporary
  // file. TempFileOwner parses this form, so the two must change together.
  tmp += ".tmp-" + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("cannot create", tmp, std::strerror(errno));
    return false;
  }
  if (!FillAndReplace(fd, tmp, path, bytes, true)) return false;
  // Make the rename itself durable.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new content is in place, so a folder that cannot be opened does not turn the result
  // into a failure.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool FileStorage::WriteAllText(const fs::path& path, std::string_view text) {
  return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileStorage::WritePrivateFile(const fs::path& path, std::string_view text) {
  fs::path part = path;
  part += ".part";
  ::unlink(part.c_str());
  // O_EXCL makes the open fail if something took the name again after the unlink. The mode is
  // given at creation, so the text is never in a file with wider permissions.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    LogError("cannot create", part, std::strerror(errno));
    return false;
  }
  // No sync here: readers see a whole file through the rename, but the text is not forced to disk
  // against a power cut.
  return FillAndReplace(fd, part, path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), false);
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

bool FileStorage::MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching with one backtrack point: the last '*' seen.
  size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' swallows one more character and matching restarts behind it.
      // With "*.wav" and "door-1.wav", `resume` climbs from 0 to 6, where ".wav" fits to the end.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left at the end match nothing and were skipped above; any other leftover means the name
  // was too short.
  return p == pattern.size();
}

std::vector<fs::path> FileStorage::ListFilesOneFolderDown(const fs::path& dir, std::string_view pattern) {
  std::vector<fs::path> out;
  for (const fs::path& folder : ListDirectories(dir, true))
    for (const fs::path& file : ListFiles(folder, true))
      if (MatchesPattern(file.filename().string(), pattern)) out.push_back(file);
  return out;
}

std::optional<std::chrono::system_clock::time_point> FileStorage::LastWriteTimeUtc(const fs::path& path) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  // File times run on their own clock, so the value is converted and then cut to the system
  // clock's precision.
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::to_sys(t));
}

bool FileStorage::DeleteFile(const fs::path& path) {
  std::error_code ec;
  // fs::remove would delete an empty folder as well, so folders are turned away first.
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
  // A symbolic link inside the folder is removed itself; what it points to stays.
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
