#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace outpost {

// Where the designer data is, the same way for the game and the data checker: the folder given on
// the command line; else the installed copy next to the executable (../share/oxygen-outpost/data
// from the folder it lives in, as a package lays it out); else the data/ of the source tree the
// program was built from, for runs from a build folder.
class ContentLocator {
 public:
  struct Result {
    std::filesystem::path dir;  // empty when nothing was found
    std::string error;          // why, naming every place looked at
  };

  // The installed layout, relative to the executable's folder.
  static constexpr const char* kInstalledData = "../share/oxygen-outpost/data";

  // `given` is the folder asked for on the command line, or empty.
  static Result Find(const std::string& given);
  // The same with the places spelled out (for tests): the executable's folder and the source
  // tree's data folder, either of which may be empty.
  static Result Find(const std::string& given, const std::filesystem::path& exeDir,
                     const std::filesystem::path& sourceData);

  // Empty when the folder holds designer data (a JSON file under scenes/, templates/ or records/);
  // otherwise what is wrong with it.
  static std::string Problem(const std::filesystem::path& dir);

  // The application icon for the window: the installed one next to the executable, else the one
  // the build rendered; empty when there is neither.
  static std::filesystem::path WindowIcon();

  // The folder of the running executable; empty when it cannot be told.
  static std::filesystem::path ExecutableDir();
  // The source tree's data folder this program was built from.
  static std::filesystem::path SourceData();
};

}  // namespace outpost
