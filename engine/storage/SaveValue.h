#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/device/DateTime.h"

namespace eng::storage {

// A value of a save file. The alternative is the stored type and is kept exactly: an int is never
// read back as a float or a bool.
using SaveValue = std::variant<bool, std::int32_t, float, std::string, device::DateTime>;

// "bool", "int", "float", "string" or "datetime": the type's tag in files and messages.
const char* SaveTypeName(const SaveValue& value);
template <class T>
constexpr const char* SaveTypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, std::int32_t>) return "int";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else return "datetime";
}
// The value as text for log lines.
std::string SaveValueText(const SaveValue& value);

}  // namespace eng::storage
