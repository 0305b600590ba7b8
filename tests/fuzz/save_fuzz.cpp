// The save reader on arbitrary bytes: it either decodes or throws a readable error, and a file it
// decodes encodes to text that decodes to the same values again, also through a writer snapshot.
#include <cstdlib>
#include <stdexcept>

#include "engine/storage/SaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::storage::SaveFile file;
  try {
    file = eng::storage::SaveFile::Decode(fuzz::Text(data, size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::string once = file.Encode();
  const std::string twice = eng::storage::SaveFile::Decode(once).Encode();
  if (once != twice) std::abort();  // a value changed on its way through storage
  // The save writer's snapshot carries the same values.
  if (eng::storage::SaveFile::FromSnapshot(file.Snapshot()).Encode() != once) std::abort();
  return 0;
}
