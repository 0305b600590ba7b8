#pragma once
#include <string>

namespace eng {

// Base of every designer record (a currency, a tool, an upgrade...): shared, read-only data loaded
// from data/records/<Folder>/.../<id>.json and referenced from other data by its id.
class Record {
 public:
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  virtual ~Record();

  // The file name without extension; unique across all records.
  const std::string& Id() const { return m_Id; }

 private:
  friend class DataLibrary;
  std::string m_Id;
};

}  // namespace eng
