/*
 * Runs a first-in, first-out queue of save jobs on one worker thread. Queue numbers each job and
 * wakes the worker, which encodes and writes it without holding the lock, then publishes its
 * ticket in m_Written. One mutex guards the queue, the errors and the counters, and one condition
 * variable serves both the worker and the waiting callers, hence notify_all.
 */
#include "engine/storage/SaveWriter.h"

#include <algorithm>

#include "engine/storage/AtomicFile.h"

namespace eng::storage {

SaveWriter::~SaveWriter() {
  {
    // Set under the lock so the worker cannot miss the wake-up between testing m_Stop and going to
    // sleep.
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  m_Changed.notify_all();
  // Without a single Queue call there is no thread to join.
  if (m_Worker.joinable()) m_Worker.join();
}

SaveWriter::Ticket SaveWriter::Queue(std::filesystem::path path, std::string snapshot) {
  std::lock_guard lock(m_Mutex);
  const Ticket ticket = ++m_Queued;
  m_Jobs.push_back(Job{ticket, std::move(path), std::move(snapshot)});
  // The new thread blocks on the mutex until this call returns, and then finds the job already
  // queued.
  if (!m_Worker.joinable()) m_Worker = std::thread([this] { Work(); });
  m_Changed.notify_all();
  return ticket;
}

void SaveWriter::Work() {
  std::unique_lock lock(m_Mutex);
  for (;;) {
    m_Changed.wait(lock, [&] { return !m_Jobs.empty() || m_Stop; });
    if (m_Jobs.empty()) return;  // stopping, and everything is written
    Job job = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    // Callers can queue more jobs while storage is busy.
    lock.unlock();
    std::string error;
    // An exception leaving the thread function would end the program, so the failure is kept as
    // text.
    try {
      AtomicFile::Write(job.path, SaveFile::FromSnapshot(job.snapshot).Encode());
    } catch (const std::exception& e) {
      error = e.what();
    }
    lock.lock();
    if (!error.empty()) m_Errors.emplace_back(job.ticket, std::move(error));
    // Published after the error is stored and under the same lock, so a woken Wait finds its
    // failure. Tickets are written in rising order, so one number covers all earlier jobs.
    m_Written = job.ticket;
    m_Changed.notify_all();
  }
}

std::string SaveWriter::Wait(Ticket ticket) {
  std::unique_lock lock(m_Mutex);
  m_Changed.wait(lock, [&] { return m_Written >= ticket; });
  // The failure is handed over once: a second Wait on the same ticket returns empty, as does one
  // after TakeErrors.
  auto it = std::find_if(m_Errors.begin(), m_Errors.end(), [&](auto& e) { return e.first == ticket; });
  if (it == m_Errors.end()) return {};
  std::string error = std::move(it->second);
  m_Errors.erase(it);
  return error;
}

void SaveWriter::WaitAll() {
  std::unique_lock lock(m_Mutex);
  // m_Queued is read again at each wake-up, so jobs queued during the wait are waited for too.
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
