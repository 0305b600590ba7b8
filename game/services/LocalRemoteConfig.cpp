/*
 * Builds a table of typed settings in the constructor and answers lookups from it. KindOf takes
 * the type from the key's prefix, then FromJson or FromText converts the value and gives nothing
 * when it does not fit. Later sources overwrite earlier ones key by key. The getters do not wait
 * for onInitialized: the table is complete before that notification is queued.
 */
#include "game/services/LocalRemoteConfig.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonPointer.h"
#include "engine/storage/AtomicFile.h"
#include "game/services/NotificationQueue.h"

namespace game::services {

namespace {

enum class Kind { Bool, Int, Double, Unknown };

Kind KindOf(std::string_view key) {
  // A bare prefix is no key: "B_" is Unknown, while "B_X" is Bool.
  if (key.size() > 2 && key.substr(0, 2) == "B_") return Kind::Bool;
  if (key.size() > 2 && key.substr(0, 2) == "I_") return Kind::Int;
  if (key.size() > 2 && key.substr(0, 2) == "F_") return Kind::Double;
  return Kind::Unknown;
}

// Completes the "expected ..." part of the warnings. For Unknown it describes the key, since no
// value could fit.
const char* Expected(Kind kind) {
  switch (kind) {
    case Kind::Bool: return "true or false";
    case Kind::Int: return "a 32-bit whole number";
    case Kind::Double: return "a number";
    case Kind::Unknown: break;
  }
  return "a key starting with B_, I_ or F_";
}

std::optional<LocalRemoteConfig::Value> FromJson(Kind kind, const nlohmann::json& v) {
  switch (kind) {
    case Kind::Bool:
      if (v.is_boolean()) return v.get<bool>();
      break;
    case Kind::Int:
      if (v.is_number_integer()) {
        // Large unsigned values are refused before the conversion to long long:
        // 18446744073709551615 would turn into -1 and pass the range check below.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
          break;
        auto i = v.get<long long>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
      }
      break;
    case Kind::Double:
      // Whole numbers fit too, so an F_ key takes 30 as well as 30.5. The reverse does not hold:
      // 30.0 is a floating-point number in JSON and is refused for an I_ key.
      if (v.is_number()) return v.get<double>();
      break;
    case Kind::Unknown: break;
  }
  return std::nullopt;
}

std::optional<LocalRemoteConfig::Value> FromText(Kind kind, std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  switch (kind) {
    case Kind::Bool:
      if (text == "true" || text == "1") return true;
      if (text == "false" || text == "0") return false;
      break;
    case Kind::Int: {
      int value = 0;
      auto [end, ec] = std::from_chars(first, last, value);
      // The whole text must be used: "30fps" yields 30 but stops at the "f", so it is refused.
      // Empty or overflowing text sets ec.
      if (ec == std::errc() && end == last) return value;
      break;
    }
    case Kind::Double: {
      double value = 0;
      auto [end, ec] = std::from_chars(first, last, value);
      // from_chars also accepts "inf" and "nan"; isfinite keeps them out.
      if (ec == std::errc() && end == last && std::isfinite(value)) return value;
      break;
    }
    case Kind::Unknown: break;
  }
  return std::nullopt;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(eng::World& world, const std::filesystem::path& overrideFile,
                                     const std::vector<std::string>& commandLineOverrides, int framesUntilReady)
    : LocalRemoteConfig(world, {}, overrideFile, commandLineOverrides, framesUntilReady) {}

LocalRemoteConfig::LocalRemoteConfig(eng::World& world, const std::filesystem::path& publisherFile,
                                     const std::filesystem::path& overrideFile,
                                     const std::vector<std::string>& commandLineOverrides, int framesUntilReady) {
  // The order of reading is the precedence: with I_X at 30 in the publisher's file, 60 in the
  // override file and 45 as an option, GetInt returns 45.
  ReadFile(publisherFile);
  ReadFile(overrideFile);
  for (const std::string& option : commandLineOverrides) ReadOption(option);
  NotificationQueue::For(world).Post(
      m_Alive,
      [this] {
        m_Initialized = true;
        onInitialized.Emit();
      },
      framesUntilReady);
}

void LocalRemoteConfig::ReadFile(const std::filesystem::path& file) {
  // The constructor without a publisher file passes an empty path for it.
  if (file.empty()) return;
  std::optional<std::string> text;
  try {
    text = eng::storage::AtomicFile::Read(file);
  } catch (const std::exception&) {
    eng::Log::Error("[Remote] " + file.string() + ": cannot be read; every value keeps its default");
    return;
  }
  if (!text) return;  // no override file: every value keeps its default
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    eng::Log::Error("[Remote] " + file.string() + ": not valid JSON (" + e.what() + "); every value keeps its default");
    return;
  }
  if (!doc.is_object()) {
    eng::Log::Error("[Remote] " + file.string() + ": expected an object of KEY: value; every value keeps its default");
    return;
  }
  // Entries stand alone: a bad one is skipped, and a value that an earlier source gave the same
  // key stays.
  for (auto& [key, value] : doc.items()) {
    Kind kind = KindOf(key);
    auto parsed = FromJson(kind, value);
    if (!parsed) {
      eng::Log::Warning("[Remote] " + file.string() + " at /" + eng::JsonPointerSegment(key) + ": expected " + Expected(kind) + ", found " +
                        value.dump() + "; ignored");
      continue;
    }
    m_Values[key] = *parsed;
  }
}

void LocalRemoteConfig::ReadOption(const std::string& option) {
  // Splits at the first "=", so a value may contain more of them. An "=" at position 0 means an
  // empty key.
  std::size_t eq = option.find('=');
  if (eq == std::string::npos || eq == 0) {
    eng::Log::Warning("[Remote] --remote " + option + ": expected KEY=VALUE; ignored");
    return;
  }
  std::string key = option.substr(0, eq);
  Kind kind = KindOf(key);
  auto parsed = FromText(kind, std::string_view(option).substr(eq + 1));
  if (!parsed) {
    eng::Log::Warning("[Remote] --remote " + option + ": expected " + Expected(kind) + "; ignored");
    return;
  }
  m_Values[key] = *parsed;
}

bool LocalRemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  // get_if gives null when another type is stored, so asking for an I_ key as a bool returns the
  // default instead of throwing.
  const bool* v = std::get_if<bool>(&it->second);
  return v ? *v : defaultValue;
}

int LocalRemoteConfig::GetInt(std::string_view key, int defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

double LocalRemoteConfig::GetDouble(std::string_view key, double defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  // Nothing is converted: an int stored under an I_ key is not readable here and gives the
  // default.
  const double* v = std::get_if<double>(&it->second);
  return v ? *v : defaultValue;
}

}  // namespace game::services
