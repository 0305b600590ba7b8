/*
 * Keeps data errors in the order first added, without duplicates; printing, logging and searching
 * share one single-line form.
 */
#include "engine/data/DataError.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

std::string DataError::ToString() const {
  std::string out = file;
  // An empty location drops its separator too: file "a.json" with message "bad" gives "a.json:
  // bad".
  if (!location.empty()) out += ": " + location;
  return out + ": " + message;
}

void DataErrors::Add(std::string file, std::string location, std::string message) {
  DataError error{std::move(file), std::move(location), std::move(message)};
  auto same = [&](const DataError& e) {
    return e.file == error.file && e.location == error.location && e.message == error.message;
  };
  if (std::none_of(m_List.begin(), m_List.end(), same)) m_List.push_back(std::move(error));
}

// Goes through Add, so an error already listed is skipped.
void DataErrors::Append(const DataErrors& other) {
  for (auto& e : other.m_List) Add(e.file, e.location, e.message);
}

std::string DataErrors::ToString() const {
  std::string out;
  for (auto& e : m_List) out += e.ToString() + "\n";
  return out;
}

void DataErrors::Log() const {
  for (auto& e : m_List) Log::Error(e.ToString());
}

// Searches the rendered line, so a fragment may span file and location; an empty fragment matches
// unless the list is empty.
bool DataErrors::Contains(std::string_view fragment) const {
  return std::any_of(m_List.begin(), m_List.end(),
                     [&](const DataError& e) { return e.ToString().find(fragment) != std::string::npos; });
}

}  // namespace eng
