#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/SaveError.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SaveValue.h"
#include "engine/storage/SaveWriter.h"

namespace eng::storage {

// Names one save file: its path relative to the storage folder ("Save/Player.es3") and whether it
// is held in memory. A file not held in memory is written to storage after every save.
struct SaveSettings {
  std::string path;
  bool inMemory = true;
};

// The key-value save serializer. Files are held in memory: reads and saves touch only memory, and
// storage is written when the caller asks (WriteToDisk), atomically, with the previous file kept
// as a backup. Loading is forgiving but never destructive: a missing file is an empty file; a
// corrupt or truncated one is moved aside (never overwritten), the backup is used when it is
// sound, and the caller gets a SaveError to log. Every failure is a SaveError with a message that
// names the file and a stack text.
class SaveSerializer {
 public:
  explicit SaveSerializer(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return m_Folder; }
  std::filesystem::path DiskPath(const SaveSettings& settings) const;

  // Reads the file from storage into memory, replacing the in-memory copy. When the file was
  // unreadable, memory holds what could be recovered (the backup, or nothing) and SaveError is
  // thrown afterwards so the caller can log it.
  void LoadIntoMemory(const SaveSettings& settings);

  bool KeyExists(std::string_view key, const SaveSettings& settings) const;
  // The stored value, or nullptr when the key (or the file) is absent.
  const SaveValue* Find(std::string_view key, const SaveSettings& settings) const;
  // The stored value; throws SaveError when the key is absent.
  SaveValue Load(std::string_view key, const SaveSettings& settings) const;
  // The stored value when it holds a T; otherwise `defaultValue`. A value of another type counts as
  // missing and is logged as a warning.
  template <class T>
  T Load(std::string_view key, T defaultValue, const SaveSettings& settings) const {
    const SaveValue* v = Find(key, settings);
    if (!v) return defaultValue;
    if (const T* t = std::get_if<T>(v)) return *t;
    WarnWrongType(key, settings, *v, SaveTypeName<T>());
    return defaultValue;
  }
  // Stores the value in memory (creating the in-memory file when needed).
  void Save(std::string_view key, SaveValue value, const SaveSettings& settings);
  bool DeleteKey(std::string_view key, const SaveSettings& settings);

  bool FileExistsInMemory(const SaveSettings& settings) const;
  // True when the file or its backup is in storage.
  bool FileExistsOnDisk(const SaveSettings& settings) const;
  void DeleteInMemory(const SaveSettings& settings);
  // Makes the in-memory copy an empty file; the next WriteToDisk then replaces the stored file in
  // one atomic step (a planet's level file is started afresh this way, never deleted first).
  void ResetInMemory(const SaveSettings& settings);
  // Deletes the file and its backup from storage.
  void DeleteOnDisk(const SaveSettings& settings);
  // Writes the in-memory copy to storage atomically and returns once it is there. Refused
  // (SaveError) when the file is not in memory, or when an unreadable file is still in storage
  // under that name.
  void WriteToDisk(const SaveSettings& settings);
  // The same write, off this thread: the in-memory copy is snapshot now and written by the
  // worker, after every write queued before it. Failures come back from TakeStoreErrors.
  void WriteToDiskInBackground(const SaveSettings& settings);
  // Waits until every queued write has reached storage.
  void Flush();
  // Failures of background writes since the last call, oldest first.
  std::vector<std::string> TakeStoreErrors();

  // The in-memory file, for tools and benchmarks; nullptr when not in memory.
  const SaveFile* InMemory(const SaveSettings& settings) const;

 private:
  struct Held {
    SaveFile file;
    bool blocked = false;  // an unreadable file could not be moved aside: never write over it
  };
  const std::string& CheckedPath(const SaveSettings& settings) const;
  void WarnWrongType(std::string_view key, const SaveSettings& settings, const SaveValue& found, const char* wanted) const;
  // Reads and decodes one file; nullopt when absent. Throws std::runtime_error when unreadable.
  std::optional<SaveFile> ReadFile(const std::filesystem::path& path) const;

  // Checks that the file may be written and queues its snapshot.
  SaveWriter::Ticket QueueWrite(const SaveSettings& settings);

  std::filesystem::path m_Folder;
  std::unordered_map<std::string, Held> m_Files;
  SaveWriter m_Writer;  // last: destroyed first, after its queued writes are done
};

}  // namespace eng::storage
