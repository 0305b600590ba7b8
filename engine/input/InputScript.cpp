/*
 * Turns script text into a list of pointer events sorted by time, then queues them into Input as
 * the clock reaches them. Load reads the whole file and leaves the rest to Parse, which gives up
 * at the first bad line with a null result and a message. Feed walks the list with a single
 * cursor, so it relies on the sort at the end of Parse.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/PrintableText.h"
#include "engine/input/Input.h"

namespace eng {

namespace {

bool ParseNumber(const std::string& token, double& out) {
  if (token.empty()) return false;
  std::size_t used = 0;
  try {
    // stod stops at the first character it cannot use, so "12px" parses as 12 with used at 2 of 4
    // and is refused below. It also accepts "inf" and "nan", which the finite check refuses.
    out = std::stod(token, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == token.size() && std::isfinite(out);
}

}  // namespace

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName, std::string& error) {
  auto script = std::make_unique<InputScript>();
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  double lastTime = 0;
  // The message quotes the file, which may hold any bytes: it is made safe to print here.
  auto fail = [&](const std::string& what) {
    error = PrintableText(fileName + ":" + std::to_string(number) + ": " + what);
    return nullptr;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // '#' starts a comment, on a line of its own or after the fields.
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> t;
    for (std::string w; words >> w;) t.push_back(w);
    if (t.empty()) continue;
    if (t.size() < 4 || t.size() > 5)
      return fail("expected 'TIME down|move|up|tap X Y [FINGER]', found '" + line + "'");
    double time = 0, x = 0, y = 0, finger = 1;
    if (!ParseNumber(t[0], time) || time < 0) return fail("the time must be a number of seconds >= 0, found '" + t[0] + "'");
    if (time < lastTime) return fail("the time " + t[0] + " is earlier than the line before");
    if (!ParseNumber(t[2], x) || !ParseNumber(t[3], y)) return fail("X and Y must be numbers of pixels, found '" + t[2] + " " + t[3] + "'");
    // The upper bound keeps the conversion to an integer id in range. Ids from 1 up also stay
    // clear of the negative value with which Input marks "no primary pointer".
    if (t.size() == 5 && (!ParseNumber(t[4], finger) || finger < 1 || finger != std::floor(finger) || finger > 1e9))
      return fail("the finger must be a whole number >= 1, found '" + t[4] + "'");
    PointerEvent p;
    p.position = {static_cast<float>(x), static_cast<float>(y)};
    p.id = static_cast<long long>(finger);
    p.touch = true;
    const std::string& verb = t[1];
    if (verb == "down") p.kind = PointerEvent::Kind::Down;
    else if (verb == "move") p.kind = PointerEvent::Kind::Move;
    else if (verb == "up") p.kind = PointerEvent::Kind::Up;
    else if (verb != "tap") return fail("unknown event '" + verb + "' (down, move, up or tap)");
    // Only the line's own time counts for the order check, not a tap's later up: after a tap at
    // 1.00, a line at 1.02 is accepted and sorts before the up at 1.05.
    lastTime = time;
    if (verb == "tap") {
      p.kind = PointerEvent::Kind::Down;
      script->m_Events.push_back({time, p, number});
      p.kind = PointerEvent::Kind::Up;
      script->m_Events.push_back({time + kTapDuration, p, number});
    } else {
      script->m_Events.push_back({time, p, number});
    }
  }
  // A tap's up may fall after later lines' times: keep every event in time order.
  std::stable_sort(script->m_Events.begin(), script->m_Events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  return script;
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = PrintableText(path + ": cannot be read");
    return nullptr;
  }
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, error);
}

// Input calls this just before it applies its queue, so due events take effect in the same frame.
// A long frame may deliver several at once: with frames at 0.9 and 1.1, a tap at 1.0 is pressed
// and released in the second.
void InputScript::Feed(Input& input, double now) {
  // A small tolerance: times written as 0.5 must land on the frame whose clock reads 0.5.
  while (m_Next < m_Events.size() && m_Events[m_Next].time <= now + 1e-6) input.Queue(m_Events[m_Next++].pointer);
}

}  // namespace eng
