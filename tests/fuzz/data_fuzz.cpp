// The designer-data loader on one arbitrary file: the first byte picks a record, a template or a
// scene, the rest is its text. The folder is loaded and checked as the game does before it
// starts; every problem must come back as a data error, never a crash.
#include "engine/data/DataCheck.h"
#include "engine/data/DataLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::QuietLogs();
  const auto dir = fuzz::ScratchDir() / "data";
  std::filesystem::remove_all(dir);
  static const char* const kPlaces[] = {"records/Fuzz/Fuzz.json", "templates/Fuzz.json", "scenes/Fuzz.json"};
  fuzz::WriteFile(dir / kPlaces[data[0] % 3], fuzz::Text(data + 1, size - 1));
  eng::DataLibrary library;
  library.Load(dir);
  (void)eng::DataCheck::Run(library);
  return 0;
}
