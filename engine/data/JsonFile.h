#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

namespace eng {

// Reading designer JSON: malformed text becomes one error naming the file and the line and column
// of the problem.
class JsonFile {
 public:
  // False (with the error added) when the file cannot be read or is not valid JSON.
  static bool Read(const std::filesystem::path& path, const std::string& displayName, Json& out, DataErrors& errors);
  static bool Parse(std::string_view text, const std::string& displayName, Json& out, DataErrors& errors);
  // The 1-based line and column of a byte offset.
  static std::pair<std::size_t, std::size_t> LineColumn(std::string_view text, std::size_t offset);
  // Writes through a temporary file and a rename, so a crash never leaves half a file.
  static bool WriteText(const std::filesystem::path& path, std::string_view text, std::string& error);
};

}  // namespace eng
