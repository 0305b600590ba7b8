#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Message, Warning, Error };

// The device log: every diagnostic of the engine and the game goes through here. Lines go to stderr
// (with control characters and stray bytes escaped, see PrintableText) and, once a file is opened,
// to the log file in the data folder. Tests can add a sink to read what
// was logged.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  // The whole text goes to the file and the sinks; stderr shows only `consoleText` (a short form of
  // a long line, such as one without its stack trace).
  static void Write(LogLevel level, std::string_view text, std::string_view consoleText);
  static void Message(std::string_view text) { Write(LogLevel::Message, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Opens (appending) the log file; returns false and logs a warning when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Messages below this level are not printed on stderr (they still reach the file and sinks).
  static void SetConsoleLevel(LogLevel level);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  static const char* LevelName(LogLevel level);
};

// Collects the lines logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return m_Lines; }
  bool Contains(std::string_view fragment, LogLevel level) const;
  int Count(LogLevel level) const;

 private:
  int m_SinkId;
  std::vector<Line> m_Lines;
};

}  // namespace eng
