/*
 * Keeps save files in a map keyed by their settings path and moves them between memory and
 * storage. LoadIntoMemory fills an entry from the file or its backup, Save changes the entry, and
 * QueueWrite hands a snapshot of it to m_Writer; WriteToDisk waits for that ticket, while the
 * background variant does not. Loading and deleting call Flush first, so they do not race with
 * queued writes. An entry's blocked flag keeps QueueWrite away from an unreadable file that could
 * not be moved.
 */
#include "engine/storage/SaveSerializer.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace eng::storage {

namespace fs = std::filesystem;

SaveSerializer::SaveSerializer(fs::path folder) : m_Folder(std::move(folder)) {}

// The test looks only at the path's text, part by part: Save/Player.es3 passes, while /tmp/x, ../x
// and even a/../b are refused. The returned reference lives as long as settings does.
const std::string& SaveSerializer::CheckedPath(const SaveSettings& settings) const {
  const fs::path p(settings.path);
  bool bad = settings.path.empty() || p.is_absolute();
  for (auto& part : p)
    if (part == "..") bad = true;
  if (bad) throw SaveError("save file path \"" + settings.path + "\" must be a relative path inside " + m_Folder.string());
  return settings.path;
}

fs::path SaveSerializer::DiskPath(const SaveSettings& settings) const { return m_Folder / CheckedPath(settings); }

std::optional<SaveFile> SaveSerializer::ReadFile(const fs::path& path) const {
  // Outside the try because errors from Read already name the path; only decoding errors need it
  // added.
  std::optional<std::string> bytes = AtomicFile::Read(path);
  if (!bytes) return std::nullopt;
  try {
    return SaveFile::Decode(*bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(path.string() + " is unreadable: " + e.what());
  }
}

void SaveSerializer::LoadIntoMemory(const SaveSettings& settings) {
  Flush();  // what storage holds is what was last queued
  const fs::path path = DiskPath(settings);
  const fs::path backup = AtomicFile::BackupPath(path);
  Held& held = m_Files[settings.path];
  // Emptied before anything is read, so a load that ends in an exception leaves no stale values
  // from the earlier copy.
  held = Held{};
  try {
    AtomicFile::FreeName(AtomicFile::TempPath(path));  // left by a write that was cut short; never the real file
  } catch (const std::exception& e) {
    Log::Warning(std::string("save: ") + e.what());  // the next write frees the name or reports it
  }

  std::string problem;
  try {
    if (auto file = ReadFile(path)) {
      held.file = std::move(*file);
      return;
    }
  } catch (const std::exception& e) {
    // From here on a non-empty problem means the main file was unreadable; an empty one means it
    // was absent. The messages and the choice between warning and throwing depend on it.
    problem = e.what();
    try {
      problem += "; it was moved aside to " + AtomicFile::MoveAside(path).string();
    } catch (const std::exception& moveError) {
      held.blocked = true;
      problem += std::string("; it could not be moved aside (") + moveError.what() + ") and will not be overwritten";
    }
  }

  // The file is absent (a new player, or a write that was cut between its two renames) or it was
  // unreadable: the backup is the previous good copy.
  try {
    if (auto file = ReadFile(backup)) {
      held.file = std::move(*file);
      if (problem.empty()) {
        Log::Warning("save: " + path.string() + " is missing; restored from its backup");
        return;
      }
      throw SaveError(problem + "; restored from the backup " + backup.string());
    }
  } catch (const SaveError&) {
    // Passes on the error thrown just above, after a successful restore. Without this clause the
    // next handler would take it for a broken backup and move the good one aside.
    throw;
  } catch (const std::exception& e) {
    std::string backupProblem = e.what();
    try {
      backupProblem += "; it was moved aside to " + AtomicFile::MoveAside(backup).string();
    } catch (const std::exception&) {
    }
    throw SaveError((problem.empty() ? path.string() + " is missing" : problem) + "; its backup " + backupProblem +
                    "; starting with an empty file");
  }
  // With neither file nor backup present, problem is empty and the load ends quietly with an empty
  // file.
  if (!problem.empty()) throw SaveError(problem + "; there is no backup, starting with an empty file");
}

// The pointer leads into the map entry, so it is valid only until that key is erased or the file
// is reloaded, reset or deleted in memory.
const SaveValue* SaveSerializer::Find(std::string_view key, const SaveSettings& settings) const {
  auto it = m_Files.find(settings.path);
  return it == m_Files.end() ? nullptr : it->second.file.Find(key);
}

bool SaveSerializer::KeyExists(std::string_view key, const SaveSettings& settings) const {
  return Find(key, settings) != nullptr;
}

SaveValue SaveSerializer::Load(std::string_view key, const SaveSettings& settings) const {
  if (const SaveValue* v = Find(key, settings)) return *v;
  throw SaveError("key \"" + std::string(key) + "\" is not in " + settings.path);
}

void SaveSerializer::WarnWrongType(std::string_view key, const SaveSettings& settings, const SaveValue& found,
                                   const char* wanted) const {
  Log::Warning("save: \"" + std::string(key) + "\" in " + settings.path + " holds a value of type " + SaveTypeName(found) +
               ", read as " + wanted + "; the default is used");
}

// A file that was not loaded starts empty here, so LoadIntoMemory has to come first if its stored
// keys are to be kept. When the write fails, SaveError is thrown but the new value stays in
// memory.
void SaveSerializer::Save(std::string_view key, SaveValue value, const SaveSettings& settings) {
  auto it = m_Files.find(settings.path);
  if (it == m_Files.end()) it = m_Files.emplace(CheckedPath(settings), Held{}).first;  // paths are checked once
  it->second.file.Set(key, std::move(value));
  if (!settings.inMemory) WriteToDisk(settings);
}

// Changes memory only; storage keeps the key until the next write.
bool SaveSerializer::DeleteKey(std::string_view key, const SaveSettings& settings) {
  auto it = m_Files.find(settings.path);
  return it != m_Files.end() && it->second.file.Erase(key);
}

bool SaveSerializer::FileExistsInMemory(const SaveSettings& settings) const { return m_Files.count(settings.path) > 0; }

bool SaveSerializer::FileExistsOnDisk(const SaveSettings& settings) const {
  const fs::path path = DiskPath(settings);
  std::error_code ec;
  // The backup counts as well, because LoadIntoMemory can restore from it alone.
  return fs::exists(path, ec) || fs::exists(AtomicFile::BackupPath(path), ec);
}

// Writes already queued carry their own snapshots and are not cancelled by this.
void SaveSerializer::DeleteInMemory(const SaveSettings& settings) { m_Files.erase(settings.path); }

void SaveSerializer::ResetInMemory(const SaveSettings& settings) { m_Files[CheckedPath(settings)] = Held{}; }

void SaveSerializer::DeleteOnDisk(const SaveSettings& settings) {
  const fs::path path = DiskPath(settings);
  Flush();  // a queued write must not bring the file back
  try {
    // The backup goes too: it would otherwise bring the deleted file back at the next load.
    AtomicFile::Remove(path);
  } catch (const std::exception& e) {
    throw SaveError(e.what());
  }
  auto it = m_Files.find(settings.path);
  if (it != m_Files.end()) it->second.blocked = false;
}

SaveWriter::Ticket SaveSerializer::QueueWrite(const SaveSettings& settings) {
  const fs::path path = DiskPath(settings);
  auto it = m_Files.find(settings.path);
  if (it == m_Files.end()) throw SaveError(settings.path + " is not in memory; nothing to write");
  if (it->second.blocked) {
    std::error_code ec;
    // Checked anew at each attempt: once the unreadable file has gone from that name, the block is
    // lifted and writing resumes.
    if (fs::exists(path, ec))
      throw SaveError(path.string() + " is unreadable and could not be moved aside; it is not overwritten");
    it->second.blocked = false;
  }
  return m_Writer.Queue(path, it->second.file.Snapshot());
}

void SaveSerializer::WriteToDisk(const SaveSettings& settings) {
  const std::string error = m_Writer.Wait(QueueWrite(settings));
  if (!error.empty()) throw SaveError("cannot store " + settings.path + ": " + error);
}

// A file that is blocked or not in memory still throws at once from QueueWrite; only failures of
// the write itself wait for TakeStoreErrors.
void SaveSerializer::WriteToDiskInBackground(const SaveSettings& settings) { QueueWrite(settings); }

void SaveSerializer::Flush() { m_Writer.WaitAll(); }

std::vector<std::string> SaveSerializer::TakeStoreErrors() { return m_Writer.TakeErrors(); }

const SaveFile* SaveSerializer::InMemory(const SaveSettings& settings) const {
  auto it = m_Files.find(settings.path);
  return it == m_Files.end() ? nullptr : &it->second.file;
}

}  // namespace eng::storage
