/*
 * Parses designer JSON and writes text files by replacement. Read loads a file's bytes and hands
 * them to Parse, which runs the parser with a finder that watches for repeated keys. A syntax
 * error ends the parse with one message, placed through LineColumn, while repeated keys add errors
 * but still return true. Callers that must refuse duplicates therefore look at the error list as
 * well as the result.
 */
#include "engine/data/JsonFile.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// Follows the parser through the document to report keys that appear twice in one object: JSON
// keeps only the last, so a duplicate silently hides a designer's value.
class DuplicateKeyFinder {
 public:
  DuplicateKeyFinder(const std::string& file, DataErrors& errors) : m_File(file), m_Errors(errors) {}

  // m_Frames mirrors the containers open at this point, innermost last. Returning true tells the
  // parser to keep the value.
  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        // Counts the container in its parent array before its own frame is pushed; afterwards
        // back() would be the new frame.
        CountElement();
        m_Frames.push_back(Frame{event == Json::parse_event_t::array_start, 0, {}, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!m_Frames.empty()) m_Frames.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!m_Frames.empty() && parsed.is_string()) {
          Frame& frame = m_Frames.back();
          // Stored before the check so that Pointer() ends in the repeated key.
          frame.key = parsed.get<std::string>();
          if (!frame.keys.insert(frame.key).second)
            m_Errors.Add(m_File, Pointer(), "the key '" + frame.key + "' appears twice in this object; only the last would count");
        }
        break;
      case Json::parse_event_t::value:
        CountElement();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool array;
    std::size_t next;
    std::set<std::string> keys;
    std::string key;
  };

  void CountElement() {
    if (!m_Frames.empty() && m_Frames.back().array) ++m_Frames.back().next;
  }

  // For {"objects": [{"a": 1, "a": 2}]} the frames hold key "objects", next 1 and key "a", giving
  // "/objects/0/a". An array on the path has already counted the element being read, so next is at
  // least 1.
  std::string Pointer() const {
    std::string out;
    for (auto& f : m_Frames) {
      out += "/";
      if (f.array) {
        out += std::to_string(f.next - 1);
      } else {
        for (char c : f.key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
      }
    }
    return out;
  }

  const std::string& m_File;
  DataErrors& m_Errors;
  std::vector<Frame> m_Frames;
};

}  // namespace

// Columns count bytes, not characters, and an offset past the end stops at the end of the text.
std::pair<std::size_t, std::size_t> JsonFile::LineColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// Duplicates are collected apart and passed on only after a successful parse, so malformed text
// yields a single error. On failure out keeps its old value.
bool JsonFile::Parse(std::string_view text, const std::string& displayName, Json& out, DataErrors& errors) {
  DataErrors duplicates;
  try {
    DuplicateKeyFinder finder(displayName, duplicates);
    out = Json::parse(text.begin(), text.end(), std::ref(finder));
    errors.Append(duplicates);
    return true;
  } catch (const Json::parse_error& e) {
    // nlohmann reports the 1-based index of the last byte it read; point at that byte.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    auto [line, column] = LineColumn(text, offset);
    std::string what = e.what();
    // Drop the library's own prefix ("[json.exception.parse_error.101] parse error at line 1, column 2: ").
    if (auto colon = what.find(": ", what.find("column")); colon != std::string::npos && what.find("column") != std::string::npos)
      what = what.substr(colon + 2);
    errors.Add(displayName, "line " + std::to_string(line) + ", column " + std::to_string(column), "malformed JSON: " + what);
    return false;
  } catch (const Json::exception& e) {
    // Valid syntax the library still refuses, such as a number too large for any number type.
    std::string what = e.what();
    if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    errors.Add(displayName, "/", "malformed JSON: " + what);
    return false;
  }
}

bool JsonFile::Read(const std::filesystem::path& path, const std::string& displayName, Json& out, DataErrors& errors) {
  // Binary mode leaves line endings untranslated, so byte offsets match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.Add(displayName, "", "cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), displayName, out, errors);
}

bool JsonFile::WriteText(const std::filesystem::path& path, std::string_view text, std::string& error) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed before the check, because a full disk may show only when buffered bytes go out.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  // The stream is closed by now; Windows can refuse to rename an open file.
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    // Built before the cleanup, which overwrites ec.
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace eng
