#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::device {

class Device;

// The rating package: a count of qualifying events that survives restarts (kept in its own small
// file in the data folder, not in the game's save), and the link to the game's store page.
class RatingPrompt {
 public:
  RatingPrompt(Device& device, std::filesystem::path file);

  int EventCount() const { return m_Count; }
  void AddEvent();
  // The store page of the given store identifier: market://details?id=<id, percent-encoded>.
  static std::string StorePageUrl(std::string_view storeId);
  // False when the identifier is empty or the link could not be opened (the reason is logged).
  bool OpenStorePage(std::string_view storeId);

 private:
  Device& m_Device;
  std::filesystem::path m_File;
  int m_Count = 0;
};

}  // namespace eng::device
