#pragma once
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/core/Signal.h"
#include "engine/platform/Platform.h"

namespace eng {

class Input;
class World;

// Writes the pointer events a session applies as an input script (see InputScript), so the session
// replays with --input: each event carries the unscaled time of the frame that applied it, which is
// when the script delivers it again. Pointers become fingers 1, 2, ... in the order they first go
// down; moves of a pointer that is not down (a hovering mouse) are left out, as no finger hovers.
// Lines are flushed as they are written, so a session that ends abruptly keeps what it did.
class InputRecorder {
 public:
  InputRecorder(World& world, Input& input);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // False (with `error` set) when the file cannot be created.
  bool Open(const std::string& path, std::string& error);
  int Written() const { return m_Written; }
  // One script line for an event at `time` (no newline): "TIME VERB X Y FINGER".
  static std::string Line(double time, const PointerEvent& event, int finger);

 private:
  void Record(const PointerEvent& event);

  World& m_World;
  std::FILE* m_File = nullptr;
  std::map<long long, int> m_Fingers;
  std::set<long long> m_Down;
  int m_Written = 0;
  ScopedConnection m_Connection;
};

}  // namespace eng
