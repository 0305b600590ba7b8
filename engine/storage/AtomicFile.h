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

// Whole-file reads and crash-safe writes. A write goes to "<file>.tmp", is flushed to the disk,
// and then replaces the file in one rename; the file it replaces stays as "<file>.bak". A process
// killed at any moment therefore leaves the old file, or the new one, or the backup: never a
// half-written file under the real name.
class AtomicFile {
 public:
  static void Write(const std::filesystem::path& path, std::string_view bytes, bool keepBackup = true);
  // The file's bytes; nullopt when it does not exist. Throws FileError when it cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& path);
  // Renames an unreadable file to "<file>.unreadable-<UTC time>" and returns the new path.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);
  // Removes the file, its backup and a leftover temporary file.
  static void Remove(const std::filesystem::path& path);

  static std::filesystem::path BackupPath(const std::filesystem::path& path);
  static std::filesystem::path TempPath(const std::filesystem::path& path);
};

}  // namespace eng::storage
