#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng::storage {

// A storage failure: the message names the file and what the system said.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Something other than a regular file, or a file over the size cap, stands under a save's name.
class NotAFileError : public FileError {
 public:
  using FileError::FileError;
};

// Whole-file reads and crash-safe writes. Only regular files are read, and never more than
// kMaxBytes: a FIFO, a device, a directory or a link in place of a save is refused with
// NotAFileError instead of hanging the start or filling the memory. A write goes to "<file>.tmp", is flushed to the disk,
// and then replaces the file in one rename; the file it replaces stays as "<file>.bak". A process
// killed at any moment therefore leaves the old file, or the new one, or the backup: never a
// half-written file under the real name.
class AtomicFile {
 public:
  static constexpr std::size_t kMaxBytes = 16u << 20;

  static void Write(const std::filesystem::path& path, std::string_view bytes, bool keepBackup = true);
  // The file's bytes; nullopt when it does not exist. Throws FileError when it cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& path);
  // Renames an unreadable file to "<file>.unreadable-<UTC time>" and returns the new path.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);
  // Makes the name free for a new file: a regular file there is deleted (a leftover of ours); anything
  // else (a directory, a FIFO, a link) is moved aside, kept, never deleted.
  static void FreeName(const std::filesystem::path& path);
  // Removes the file, its backup and a leftover temporary file.
  static void Remove(const std::filesystem::path& path);

  static std::filesystem::path BackupPath(const std::filesystem::path& path);
  static std::filesystem::path TempPath(const std::filesystem::path& path);
};

}  // namespace eng::storage
