#include "engine/data/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace eng {

std::string NumberText(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double FloatToJsonNumber(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace eng
