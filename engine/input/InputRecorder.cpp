/*
 * Writes applied pointer events out as input script lines. The constructor subscribes to Input's
 * signal, so events arrive from then on, but Record drops them until Open has set the file. Record
 * tracks which pointers are down, maps their ids to finger numbers and has Line build the text.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng {

InputRecorder::InputRecorder(World& world, Input& input) : m_World(world) {
  m_Connection = input.onPointerApplied.Connect([this](const PointerEvent& e) { Record(e); });
}

InputRecorder::~InputRecorder() {
  if (m_File) std::fclose(m_File);
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
  m_File = std::fopen(path.c_str(), "w");
  if (!m_File) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  std::fputs("# TIME EVENT X Y FINGER: a recorded session; replay it with --input\n", m_File);
  std::fflush(m_File);
  return true;
}

std::string InputRecorder::Line(double time, const PointerEvent& event, int finger) {
  const char* verb = event.kind == PointerEvent::Kind::Down ? "down" : event.kind == PointerEvent::Kind::Up ? "up" : "move";
  // Nine significant digits bring a float back bit for bit; the time keeps microseconds, within
  // the tolerance with which a script meets the frame clock.
  char line[128];
  std::snprintf(line, sizeof line, "%.6f %s %.9g %.9g %d", time, verb, static_cast<double>(event.position.x),
                static_cast<double>(event.position.y), finger);
  return line;
}

void InputRecorder::Record(const PointerEvent& event) {
  if (!m_File) return;
  if (event.kind == PointerEvent::Kind::Down) {
    // Input emits a repeated down as well, although it ignores it; only the first is written.
    if (!m_Down.insert(event.id).second) return;
    // emplace keeps an existing entry, so a pointer that lifts and goes down again has its old
    // number: ids 7, 9, 7 become fingers 1, 2, 1.
    m_Fingers.emplace(event.id, static_cast<int>(m_Fingers.size()) + 1);
  } else if (!m_Down.count(event.id)) {
    return;
  } else if (event.kind == PointerEvent::Kind::Up) {
    m_Down.erase(event.id);
  }
  const std::string line = Line(m_World.GetTime().UnscaledNow(), event, m_Fingers[event.id]);
  std::fprintf(m_File, "%s\n", line.c_str());
  std::fflush(m_File);
  ++m_Written;
}

}  // namespace eng
