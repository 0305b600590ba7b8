#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One problem found in designer data: the file (relative to the data folder's parent), where in
// the file (a JSON pointer, or "line:column" for malformed JSON) and what was expected.
struct DataError {
  std::string file;
  std::string location;
  std::string message;
  // "FILE: LOCATION: message"
  std::string ToString() const;
};

// Collects every problem of a load instead of stopping at the first, so that one run of the checker
// shows them all. Identical lines are kept once (a template's error repeats in every instance).
class DataErrors {
 public:
  void Add(std::string file, std::string location, std::string message);
  void Append(const DataErrors& other);
  const std::vector<DataError>& List() const { return m_List; }
  std::size_t Count() const { return m_List.size(); }
  bool Empty() const { return m_List.empty(); }
  // Every error on its own line.
  std::string ToString() const;
  // Logs each error through eng::Log.
  void Log() const;
  bool Contains(std::string_view fragment) const;

 private:
  std::vector<DataError> m_List;
};

}  // namespace eng
