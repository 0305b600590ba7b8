// The input-script parser on arbitrary text: a script or a "FILE:LINE: ..." error, never a crash,
// and the events of a script it accepts are in time order.
#include <cstdlib>

#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = eng::InputScript::Parse(fuzz::Text(data, size), "fuzz.txt", error);
  if (!script) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // errors name the file and line
    return 0;
  }
  double last = 0;
  for (auto& e : script->Events()) {
    if (!(e.time >= last)) std::abort();
    last = e.time;
  }
  return 0;
}
