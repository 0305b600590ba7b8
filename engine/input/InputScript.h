#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

class Input;

// Timed pointer events read from a text file, so headless and offscreen runs can be steered.
// One event per line: "TIME VERB X Y [FINGER]", TIME in seconds of unscaled time since the start,
// VERB one of down, move, up or tap (a down and, 0.05 s later, an up), X and Y in drawable pixels
// with the origin at the bottom left, FINGER a whole number >= 1 (default 1). '#' starts a
// comment; blank lines are skipped. Times never go backwards. An event is delivered at the start of the
// first frame whose clock has reached its time.
class InputScript {
 public:
  struct Event {
    double time;
    PointerEvent pointer;
    int line;
  };

  static constexpr double kTapDuration = 0.05;

  // nullptr on a malformed script; `error` then reads "FILE:LINE: what is wrong".
  static std::unique_ptr<InputScript> Parse(std::string_view text, const std::string& fileName, std::string& error);
  static std::unique_ptr<InputScript> Load(const std::string& path, std::string& error);

  // Queues every event due at `now` into the input module.
  void Feed(Input& input, double now);

  const std::vector<Event>& Events() const { return m_Events; }
  std::size_t Delivered() const { return m_Next; }
  bool Finished() const { return m_Next >= m_Events.size(); }

 private:
  std::vector<Event> m_Events;  // sorted by time (stable: the file's order among equal times)
  std::size_t m_Next = 0;
};

}  // namespace eng
