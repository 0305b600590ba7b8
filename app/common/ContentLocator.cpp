/*
 * Finds the designer data and the window icon by probing the file system. Both forms of Find rest
 * on Problem, where an empty text means the folder is usable and any other text becomes the error
 * shown. A folder named by the caller is final: when it fails, its own problem is returned and no
 * default is tried. Otherwise the first usable candidate wins, so their order is the precedence.
 */
#include "app/common/ContentLocator.h"

namespace fs = std::filesystem;

namespace outpost {

namespace {

// Stops at the first match, at any depth. A missing folder or a failed walk counts as no JSON,
// since the error_code forms report instead of throwing.
bool HasJsonBelow(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) return true;
  return false;
}

// 'dir' then the text, built by appending (GCC 12 warns falsely on "'" + std::string).
std::string Quoted(const fs::path& dir, const char* text) {
  std::string out = "'";
  out += dir.string();
  out += "' ";
  out += text;
  return out;
}

}  // namespace

std::string ContentLocator::Problem(const fs::path& dir) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) return Quoted(dir, "does not exist");
  if (!fs::is_directory(dir, ec)) return Quoted(dir, "is not a folder");
  for (const char* part : {"scenes", "templates", "records"})
    if (HasJsonBelow(dir / part)) return "";
  return Quoted(dir, "holds no designer data (no JSON file under scenes/, templates/ or records/)");
}

ContentLocator::Result ContentLocator::Find(const std::string& given, const fs::path& exeDir, const fs::path& sourceData) {
  Result result;
  if (!given.empty()) {
    result.error = Problem(given);
    if (result.error.empty()) result.dir = given;
    return result;
  }
  std::vector<fs::path> candidates;
  // Normalised as text, so /usr/bin gives /usr/share/oxygen-outpost/data, which is also how the
  // error names it.
  if (!exeDir.empty()) candidates.push_back((exeDir / kInstalledData).lexically_normal());
  if (!sourceData.empty()) candidates.push_back(sourceData);
  std::string looked;
  for (const fs::path& candidate : candidates) {
    if (Problem(candidate).empty()) {
      result.dir = candidate;
      return result;
    }
    if (!looked.empty()) looked += ", ";
    looked += candidate.string();
  }
  result.error = "cannot find the game's data (looked in " + (looked.empty() ? std::string("no place") : looked) +
                 "); name the folder with --content DIR";
  return result;
}

ContentLocator::Result ContentLocator::Find(const std::string& given) { return Find(given, ExecutableDir(), SourceData()); }

fs::path ContentLocator::WindowIcon() {
  const fs::path icon = "64x64/apps/oxygen-outpost.png";
  std::error_code ec;
  for (const fs::path& dir : {ExecutableDir() / "../share/icons/hicolor", fs::path(OUTPOST_BUILD_ICON_DIR)})
    if (fs::is_regular_file(dir / icon, ec)) return (dir / icon).lexically_normal();
  return {};
}

fs::path ContentLocator::ExecutableDir() {
  std::error_code ec;
  // The Linux link to the running binary; when it cannot be read, Find skips the installed
  // candidate.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path ContentLocator::SourceData() { return OUTPOST_SOURCE_DATA_DIR; }

}  // namespace outpost
