/*
 * Gives fuzz targets a scratch folder, file writing and quieter logs. Folder and log setup run
 * once, in function-local statics, so later inputs reuse them and no further sinks pile up.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    // The process id keeps parallel runs apart; ids recur, so leftovers are removed first.
    auto d = std::filesystem::temp_directory_path() / ("outpost_fuzz_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void QuietLogs() {
  static const bool once = [] {
    eng::Log::SetConsoleLevel(eng::LogLevel::Error);
    eng::Log::AddSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)once;
}

}  // namespace fuzz
