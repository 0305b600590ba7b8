/*
 * Converts numbers to their shortest round-trip text; the float versions drop the digits that
 * widening to double would add.
 */
#include "engine/data/NumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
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
  // One byte is held back for the terminator strtod needs.
  auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

std::string ShortNumberText(double value) {
  // The range test comes first, since casting a double beyond float's range is undefined.
  const bool isFloat = std::isfinite(value) && std::fabs(value) <= FLT_MAX &&
                       static_cast<double>(static_cast<float>(value)) == value;
  return NumberText(isFloat ? FloatToJsonNumber(static_cast<float>(value)) : value);
}

}  // namespace eng
