#pragma once
#include <string>
#include <vector>

namespace eng {

// State of one write (a world dump, a field default). Values that cannot be written faithfully
// are noted here rather than silently dropped.
class WriteContext {
 public:
  void Warn(std::string message) { m_Warnings.push_back(std::move(message)); }
  const std::vector<std::string>& Warnings() const { return m_Warnings; }

 private:
  std::vector<std::string> m_Warnings;
};

}  // namespace eng
