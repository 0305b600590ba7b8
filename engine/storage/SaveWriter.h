#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace eng::storage {

// Writes save files to storage off the main thread. The caller hands over a snapshot of the
// in-memory file (SaveFile::Snapshot, taken on its own thread); a worker turns it back into a
// file, encodes it and writes it atomically with its backup. Writes happen one at a time in the order they were queued, so a later snapshot
// of a file never loses to an earlier one, and a file queued before another reaches storage first.
// The worker is started by the first write and waits for more until the writer goes, after it
// has written everything queued.
class SaveWriter {
 public:
  using Ticket = std::uint64_t;

  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  ~SaveWriter();  // writes everything queued, then stops the worker

  Ticket Queue(std::filesystem::path path, std::string snapshot);
  // Waits until that write is done; its failure as text, empty when it was written.
  std::string Wait(Ticket ticket);
  // Waits until every queued write is done.
  void WaitAll();
  // Failures of writes nobody waited for, oldest first.
  std::vector<std::string> TakeErrors();

 private:
  struct Job {
    Ticket ticket;
    std::filesystem::path path;
    std::string snapshot;
  };
  void Work();

  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::deque<Job> m_Jobs;
  std::vector<std::pair<Ticket, std::string>> m_Errors;
  Ticket m_Queued = 0;
  Ticket m_Written = 0;
  bool m_Stop = false;
  std::thread m_Worker;
};

}  // namespace eng::storage
