/*
 * Replaces and reads whole files so that the real name never shows half-written content. Write
 * fills a temporary file next to the target, flushes it, links the current file under the backup
 * name and renames the temporary over the target, in that order. FreeName clears the temporary and
 * backup names beforehand, handing anything that is not a regular file to MoveAside. Fail turns an
 * errno value into a FileError.
 */
#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::storage {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
  throw FileError(what + " " + path.string() + ": " + std::strerror(error));
}

void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a directory that cannot be synced only weakens power-loss safety
  ::fsync(fd);
  ::close(fd);
}

// Owns fd on failure: it closes the descriptor before throwing, so the caller must not close it
// again. The error number is saved first because close may change errno.
void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      Fail("cannot write", path, error);
    }
    // A write may be partial: if 60 of 100 bytes are taken, the next turn starts at byte 60 with
    // 40 left.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

fs::path AtomicFile::BackupPath(const fs::path& path) { return fs::path(path.string() + ".bak"); }
fs::path AtomicFile::TempPath(const fs::path& path) { return fs::path(path.string() + ".tmp"); }

void AtomicFile::Write(const fs::path& path, std::string_view bytes, bool keepBackup) {
  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) throw FileError("cannot create the folder " + path.parent_path().string() + ": " + ec.message());
  }
  const fs::path temp = TempPath(path);
  FreeName(temp);
  // O_EXCL makes open fail if anything took the name after FreeName, so only a file created here
  // is written.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temp, errno);
  WriteAll(fd, bytes, temp);
  // The data must be on disk before the rename; otherwise a power loss could leave the real name
  // on an empty or partial file.
  if (::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    Fail("cannot flush", temp, error);
  }
  if (::close(fd) != 0) Fail("cannot close", temp, errno);

  struct stat current{};
  const bool exists = ::lstat(path.c_str(), &current) == 0;
  if (exists && !S_ISREG(current.st_mode)) MoveAside(path);  // kept for a person to look at
  if (keepBackup && exists && S_ISREG(current.st_mode)) {
    // A hard link keeps the current file under its own name until the rename below replaces it,
    // so there is no moment without a file under the real name.
    const fs::path backup = BackupPath(path);
    // link fails when its target name exists, so the older backup goes first; the current file
    // still stands under its real name meanwhile.
    FreeName(backup);
    if (::link(path.c_str(), backup.c_str()) != 0) {
      // File systems without hard links: copy instead.
      fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
      if (ec) throw FileError("cannot keep the backup " + backup.string() + ": " + ec.message());
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot replace", path, errno);
  SyncDirectory(path.parent_path());
}

std::optional<std::string> AtomicFile::Read(const fs::path& path) {
  // No links followed and no waiting on a FIFO; what is opened is then checked to be a file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) throw NotAFileError(path.string() + " is a link, not a regular file");
    Fail("cannot open", path, errno);
  }
  struct stat info{};
  // Examines the open descriptor, not the name, so the checks hold for the very file that is read
  // below.
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    Fail("cannot examine", path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw NotAFileError(path.string() + " is not a regular file");
  }
  // Exactly kMaxBytes (16777216) is still accepted. The loop below checks again, since the file
  // can grow after this.
  if (static_cast<unsigned long long>(info.st_size) > kMaxBytes) {
    ::close(fd);
    throw NotAFileError(path.string() + " holds " + std::to_string(info.st_size) + " bytes, more than a save may (" +
                        std::to_string(kMaxBytes) + ")");
  }
  std::string out;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      Fail("cannot read", path, error);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > kMaxBytes) {  // grew while being read
      ::close(fd);
      throw NotAFileError(path.string() + " grew beyond " + std::to_string(kMaxBytes) + " bytes while being read");
    }
  }
  ::close(fd);
  return out;
}

fs::path AtomicFile::MoveAside(const fs::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  fs::path aside = path.string() + ".unreadable-" + stamp;
  // rename would silently replace an existing file, so -1, -2 and so on are tried until a name is
  // free. symlink_status also counts a dangling link as taken.
  for (int i = 1; fs::exists(fs::symlink_status(aside)); ++i) aside = path.string() + ".unreadable-" + stamp + "-" + std::to_string(i);
  if (::rename(path.c_str(), aside.c_str()) != 0) Fail("cannot move aside", path, errno);
  return aside;
}

void AtomicFile::FreeName(const fs::path& path) {
  struct stat info{};
  // lstat looks at a link itself, not at its target, so a link to a regular file is moved aside,
  // not deleted.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    Fail("cannot examine", path, errno);
  }
  if (S_ISREG(info.st_mode)) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
    return;
  }
  MoveAside(path);
}

void AtomicFile::Remove(const fs::path& path) {
  // An absent name passes through FreeName without an error, so removing a file that was never
  // written succeeds.
  for (const fs::path& p : {path, BackupPath(path), TempPath(path)}) FreeName(p);
}

}  // namespace eng::storage
