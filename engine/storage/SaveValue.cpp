/*
 * Turns a save value's active alternative into its type name or its text, without converting one
 * type into another. SaveTypeName looks the name up by index, while SaveValueText lets the visitor
 * pick the overload for the stored type.
 */
#include "engine/storage/SaveValue.h"

#include <cstdio>

namespace eng::storage {

namespace {
// Indexed by the variant's alternative number, so the order here must follow the alternatives of
// SaveValue.
constexpr const char* kNames[] = {"bool", "int", "float", "string", "datetime"};
}

const char* SaveTypeName(const SaveValue& value) { return kNames[value.index()]; }


std::string SaveValueText(const SaveValue& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    // Nine significant digits are enough to tell any two floats apart: 0.1f shows as 0.100000001.
    std::string operator()(float f) const {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(f));
      return buffer;
    }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const device::DateTime& d) const { return d.ToText(); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace eng::storage
