#include "engine/storage/SaveWriter.h"

#include <algorithm>

#include "engine/storage/AtomicFile.h"

namespace eng::storage {

SaveWriter::~SaveWriter() {
  WaitAll();
  if (m_Worker.joinable()) m_Worker.join();
}

SaveWriter::Ticket SaveWriter::Queue(std::filesystem::path path, SaveFile snapshot) {
  std::unique_lock lock(m_Mutex);
  const Ticket ticket = ++m_Queued;
  m_Jobs.push_back(Job{ticket, std::move(path), std::move(snapshot)});
  if (!m_Running) {
    m_Running = true;
    // The previous worker has left its loop (it cleared m_Running under the lock); joining it is
    // at most the end of its return.
    std::thread finished = std::move(m_Worker);
    lock.unlock();
    if (finished.joinable()) finished.join();
    lock.lock();
    m_Worker = std::thread([this] { Work(); });
  }
  return ticket;
}

void SaveWriter::Work() {
  std::unique_lock lock(m_Mutex);
  while (!m_Jobs.empty()) {
    Job job = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    lock.unlock();
    std::string error;
    try {
      AtomicFile::Write(job.path, job.snapshot.Encode());
    } catch (const std::exception& e) {
      error = e.what();
    }
    lock.lock();
    if (!error.empty()) m_Errors.emplace_back(job.ticket, std::move(error));
    m_Written = job.ticket;
    m_Changed.notify_all();
  }
  m_Running = false;
  m_Changed.notify_all();
}

std::string SaveWriter::Wait(Ticket ticket) {
  std::unique_lock lock(m_Mutex);
  m_Changed.wait(lock, [&] { return m_Written >= ticket; });
  auto it = std::find_if(m_Errors.begin(), m_Errors.end(), [&](auto& e) { return e.first == ticket; });
  if (it == m_Errors.end()) return {};
  std::string error = std::move(it->second);
  m_Errors.erase(it);
  return error;
}

void SaveWriter::WaitAll() {
  std::unique_lock lock(m_Mutex);
  m_Changed.wait(lock, [&] { return m_Written >= m_Queued; });
}

std::vector<std::string> SaveWriter::TakeErrors() {
  std::lock_guard lock(m_Mutex);
  std::vector<std::string> out;
  for (auto& e : m_Errors) out.push_back(std::move(e.second));
  m_Errors.clear();
  return out;
}

}  // namespace eng::storage
