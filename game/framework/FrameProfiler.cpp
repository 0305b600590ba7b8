/*
 * Appends one line of figures to a text file at the end of each frame while recording. Start opens
 * the file and resets the byte count, OnStage writes, and Stop closes. The open stream itself is
 * the running state, so there is no separate flag to keep in step.
 */
#include "game/framework/FrameProfiler.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace game {

FrameProfiler& FrameProfiler::Of(eng::World& world) {
  if (FrameProfiler* profiler = world.GetSystem<FrameProfiler>()) return *profiler;
  return world.AddSystem<FrameProfiler>(world);
}

bool FrameProfiler::Start(const std::filesystem::path& file, std::uint64_t maxBytes) {
  // A stream that is already open refuses a second open, so a running recording is closed first.
  Stop();
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  m_Out.open(file, std::ios::out | std::ios::trunc);
  if (!m_Out) {
    eng::Log::Error("[FrameProfiler] Cannot write " + file.string());
    return false;
  }
  m_Bytes = 0;
  m_MaxBytes = maxBytes;
  eng::Log::Message("[FrameProfiler] Recording frames to " + file.string());
  return true;
}

void FrameProfiler::Stop() {
  if (!m_Out.is_open()) return;
  m_Out.close();
  eng::Log::Message("[FrameProfiler] Stopped after " + std::to_string(m_Bytes) + " bytes");
}

void FrameProfiler::OnStage(eng::FrameStage stage) {
  if (stage != eng::FrameStage::EndOfFrame || !m_Out.is_open()) return;
  const eng::Time& time = m_World.GetTime();
  char line[128];
  const int n = std::snprintf(line, sizeof line, "%llu %.3f %.3f %zu %zu\n", static_cast<unsigned long long>(time.FrameCount()),
                              time.UnscaledDelta() * 1000.0, time.Delta() * 1000.0, m_World.ObjectCount(), m_World.ComponentCount());
  // Tested before writing, so the count never passes the cap: at 90 of 100 bytes, a 20-byte line
  // ends the recording unwritten.
  if (n <= 0 || m_Bytes + static_cast<std::uint64_t>(n) > m_MaxBytes) {
    eng::Log::Warning("[FrameProfiler] The log is full; recording stops");
    Stop();
    return;
  }
  m_Out.write(line, n);
  m_Bytes += static_cast<std::uint64_t>(n);
}

}  // namespace game
