#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/SaveValue.h"

namespace eng::storage {

// One key-value save file held in memory, and its text encoding: a JSON object whose values carry
// their type tag ({"Level": {"int": 2}}), so the stored type survives the round trip.
class SaveFile {
 public:
  bool Has(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }
  const SaveValue* Find(std::string_view key) const;
  void Set(std::string_view key, SaveValue value);
  bool Erase(std::string_view key);
  std::size_t Size() const { return m_Values.size(); }
  void Clear() { m_Values.clear(); }

  std::string Encode() const;
  // The values as one flat buffer, quick to take (no sorting, one allocation): what a store hands
  // to the save writer, which turns it back into a file and encodes it on its own thread.
  std::string Snapshot() const;
  static SaveFile FromSnapshot(std::string_view bytes);
  // Throws std::runtime_error naming the JSON path of the first thing that is wrong.
  static SaveFile Decode(std::string_view text);

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SaveValue, KeyHash, std::equal_to<>> m_Values;
};

}  // namespace eng::storage
