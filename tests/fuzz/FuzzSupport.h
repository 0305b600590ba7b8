#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput. Built with libFuzzer it is
// fuzzed; built with FuzzReplay.cpp it replays a folder of inputs (the regression corpus).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A scratch folder of this process, made once, for targets whose reader takes a file.
const std::filesystem::path& ScratchDir();

// Writes `bytes` to `path` (creating its folder), replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Keeps the engine's log lines off the console: malformed input is logged by design.
void QuietLogs();

}  // namespace fuzz
