/*
 * Sends each log entry to stderr, to the log file if one is open, and to the registered sinks. One
 * mutex guards the file, the console level and the sink table, and Write holds it while printing
 * so that entries from different threads do not mix. The sinks then run on a copy of the table.
 * LogCapture is built on such a sink and collects entries while it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/PrintableText.h"

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  LogLevel consoleLevel = LogLevel::Message;
  // Ids only grow, so walking the map calls the sinks in the order they were added.
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) { Write(level, text, text); }

void Log::Write(LogLevel level, std::string_view text, std::string_view consoleText) {
  LogState& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) {
      // Line by line, so that multi-line texts keep their shape while every line is made safe.
      std::string shown;
      // The <= keeps a trailing line break: "a\n" has size 2, so the pass with start 2 still adds
      // the break and an empty line, then start becomes 3 and the loop ends.
      for (std::size_t start = 0; start <= consoleText.size();) {
        std::size_t end = consoleText.find('\n', start);
        if (end == std::string_view::npos) end = consoleText.size();
        if (start > 0) shown += '\n';
        shown += PrintableText(consoleText.substr(start, end - start));
        start = end + 1;
      }
      std::fprintf(stderr, "%s: %s\n", LevelName(level), shown.c_str());
    }
    if (s.file.is_open()) {
      s.file << LevelName(level) << ": " << text << '\n';
      s.file.flush();
    }
    sinks = s.sinks;
  }
  // Sinks are called outside the lock so that they may log themselves.
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool Log::OpenFile(const std::string& path) {
  {
    std::lock_guard lock(State().mutex);
    // An ofstream that is already open refuses another open, so the old file is closed first.
    State().file.close();
    State().file.open(path, std::ios::app);
    if (State().file.is_open()) return true;
  }
  // Logged after the block has released the mutex, because Warning goes through Write, which locks
  // it again.
  Warning("cannot open the log file " + path);
  return false;
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  State().file.close();
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextSink++;
  State().sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

LogCapture::LogCapture() {
  // The sink captures this, so the object must stay in place until its destructor removes the
  // sink.
  m_SinkId = Log::AddSink([this](LogLevel level, std::string_view text) { m_Lines.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(m_SinkId); }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  for (auto& line : m_Lines)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& line : m_Lines)
    if (line.level == level) ++n;
  return n;
}

}  // namespace eng
