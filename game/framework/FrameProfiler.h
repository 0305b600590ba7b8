#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"

namespace game {

// The developers' frame recorder: while it runs, one line per frame (frame number, real and game
// frame time in milliseconds, live objects and components) goes to a log file, until the file
// reaches its size cap. Added to a world on first use; idle while stopped.
class FrameProfiler final : public eng::WorldSystem {
 public:
  static constexpr std::uint64_t c_MaxBytes = 268435456;  // 256 MiB

  explicit FrameProfiler(eng::World& world) : m_World(world) {}
  static FrameProfiler& Of(eng::World& world);

  void OnStage(eng::FrameStage stage) override;

  // Starts recording into `file` (replacing it); false when it cannot be opened.
  bool Start(const std::filesystem::path& file, std::uint64_t maxBytes = c_MaxBytes);
  void Stop();
  bool IsRunning() const { return m_Out.is_open(); }
  std::uint64_t BytesWritten() const { return m_Bytes; }

 private:
  eng::World& m_World;
  std::ofstream m_Out;
  std::uint64_t m_Bytes = 0;
  std::uint64_t m_MaxBytes = c_MaxBytes;
};

}  // namespace game
