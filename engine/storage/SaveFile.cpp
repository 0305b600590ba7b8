/*
 * Holds a save's key-value pairs and converts them to and from two forms: JSON text for storage,
 * and a flat binary buffer for use within the process. Encode tags each value with its type and
 * adds a checksum; Decode checks format, version and checksum before it turns the tagged entries
 * back into values. Snapshot and FromSnapshot must agree byte for byte on the record layout, since
 * that buffer carries neither version nor checksum.
 */
#include "engine/storage/SaveFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/JsonPointer.h"

namespace eng::storage {

namespace {

constexpr const char* kFormat = "oxygen-outpost-save";
// 1: the values alone; 2: the values and their checksum. Files of both versions load.
constexpr int kVersion = 2;

// FNV-1a, 64 bits: a flipped bit or a cut in the values changes it. It guards against damage,
// not against someone editing the file on purpose.
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    // The XOR comes before the multiplication, as FNV-1a requires, and c is unsigned so that bytes
    // from 0x80 up are not sign-extended. Changing the order or the constants would make stored
    // checksums mismatch.
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string ChecksumText(const nlohmann::json& values) {
  // Sixteen hex digits and the terminating zero. The padding fixes the length: 0x1f becomes
  // 000000000000001f.
  char text[17];
  // The checksum covers the compact dump, not the indented text in the file, so a change of
  // whitespace alone does not break it. Decode relies on the parsed values dumping to the same
  // bytes again.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Checksum(values.dump())));
  return text;
}

// The version as written, compared at full width: 4294967297 is not version 1.
bool KnownVersion(const nlohmann::json& v, int& version) {
  // The parser gives the unsigned type only to whole numbers without a minus sign, so -1 and 1.0
  // stop here.
  if (!v.is_number_unsigned()) return false;
  const auto wide = v.get<std::uint64_t>();
  if (wide < 1 || wide > static_cast<std::uint64_t>(kVersion)) return false;
  version = static_cast<int>(wide);
  return true;
}

// JSON has no NaN or infinity; they are written as text so that no float is lost.
nlohmann::json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // A float is exact as a double, and the dump writes enough digits to restore it: 0.1f is written
  // as 0.10000000149011612 and reads back as the same float.
  return static_cast<double>(f);
}

nlohmann::json EncodeValue(const SaveValue& value) {
  struct Visitor {
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(std::int32_t i) const { return i; }
    nlohmann::json operator()(float f) const { return EncodeFloat(f); }
    nlohmann::json operator()(const std::string& s) const { return s; }
    nlohmann::json operator()(const device::DateTime& d) const { return d.ToText(); }
  };
  // A pair that starts with a string becomes an object member, so the integer 2 gives {"int": 2},
  // the single-member object DecodeValue insists on.
  return nlohmann::json{{SaveTypeName(value), std::visit(Visitor{}, value)}};
}

[[noreturn]] void Bad(const std::string& path, const std::string& what) { throw std::runtime_error(path + ": " + what); }

SaveValue DecodeValue(const std::string& path, const nlohmann::json& entry) {
  if (!entry.is_object() || entry.size() != 1) Bad(path, "expected an object with one type tag");
  const std::string& tag = entry.begin().key();
  const nlohmann::json& v = entry.begin().value();
  const std::string at = path + "/" + tag;
  if (tag == "bool") {
    if (!v.is_boolean()) Bad(at, "expected true or false");
    return v.get<bool>();
  }
  if (tag == "int") {
    if (!v.is_number_integer()) Bad(at, "expected a whole number");
    auto i = v.get<long long>();
    // Large unsigned numbers must be caught here, because i has already been converted to signed:
    // 18446744073709551615 would be -1 in i and pass the range check below.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max()))
      Bad(at, "the number does not fit a 32-bit integer");
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      Bad(at, "the number does not fit a 32-bit integer");
    return static_cast<std::int32_t>(i);
  }
  if (tag == "float") {
    if (v.is_number()) {
      // Converting a double beyond the float range is undefined; such a number is no float that was written.
      const double d = v.get<double>();
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        Bad(at, "the number does not fit a 32-bit float");
      return static_cast<float>(d);
    }
    // These are the texts EncodeFloat writes. Comparing with a JSON value of another type gives
    // false, so anything else reaches Bad.
    if (v == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (v == "inf") return std::numeric_limits<float>::infinity();
    if (v == "-inf") return -std::numeric_limits<float>::infinity();
    Bad(at, "expected a number");
  }
  if (tag == "string") {
    if (!v.is_string()) Bad(at, "expected a text");
    return v.get<std::string>();
  }
  if (tag == "datetime") {
    if (!v.is_string()) Bad(at, "expected an ISO 8601 UTC time");
    auto d = device::DateTime::Parse(v.get_ref<const std::string&>());
    if (!d) Bad(at, "expected an ISO 8601 UTC time");
    return *d;
  }
  Bad(path, "unknown type tag \"" + tag + "\"");
}

}  // namespace

const SaveValue* SaveFile::Find(std::string_view key) const {
  auto it = m_Values.find(key);
  return it == m_Values.end() ? nullptr : &it->second;
}

void SaveFile::Set(std::string_view key, SaveValue value) {
  auto it = m_Values.find(key);
  if (it != m_Values.end()) it->second = std::move(value);
  else m_Values.emplace(std::string(key), std::move(value));
}

bool SaveFile::Erase(std::string_view key) {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return false;
  m_Values.erase(it);
  return true;
}

std::string SaveFile::Encode() const {
  // Sorted keys: the same content always gives the same bytes, which keeps files easy to compare.
  std::map<std::string_view, const SaveValue*> sorted;
  for (auto& [k, v] : m_Values) sorted.emplace(k, &v);
  nlohmann::json values = nlohmann::json::object();
  for (auto& [k, v] : sorted) values[std::string(k)] = EncodeValue(*v);
  // Must be computed before the next line moves values away.
  const std::string checksum = ChecksumText(values);
  nlohmann::json doc{{"format", kFormat}, {"version", kVersion}, {"checksum", checksum}, {"values", std::move(values)}};
  return doc.dump(1) + "\n";
}

namespace {

// Appends the raw bytes of the object in the machine's own byte order. T must be trivially
// copyable and Get must ask for the same type, or every later item is read from the wrong offset.
template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, std::string_view text) {
  Put(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

// Reads what Snapshot wrote, in the same process: the buffer is trusted, its end is not passed.
class SnapshotReader {
 public:
  explicit SnapshotReader(std::string_view bytes) : m_Bytes(bytes) {}
  bool AtEnd() const { return m_At >= m_Bytes.size(); }
  template <class T>
  T Get() {
    T value{};
    // Items follow texts of any length, so m_At is often not aligned for T; memcpy copes with that
    // where a pointer cast would not.
    std::memcpy(&value, m_Bytes.data() + m_At, sizeof value);
    m_At += sizeof value;
    return value;
  }
  std::string_view Text() {
    const auto size = Get<std::uint32_t>();
    std::string_view text = m_Bytes.substr(m_At, size);
    m_At += size;
    return text;
  }

 private:
  std::string_view m_Bytes;
  std::size_t m_At = 0;
};

}  // namespace

// A record is the key length, the key, one byte of type index and the value: key Level with the
// integer 2 takes 4 + 5 + 1 + 4 = 14 bytes. Records come in hash-map order, which is harmless
// because FromSnapshot rebuilds a map.
std::string SaveFile::Snapshot() const {
  std::string out;
  out.reserve(m_Values.size() * 48);
  for (auto& [key, value] : m_Values) {
    PutText(out, key);
    Put(out, static_cast<std::uint8_t>(value.index()));
    struct Visitor {
      std::string& out;
      void operator()(bool b) const { Put(out, static_cast<std::uint8_t>(b)); }
      void operator()(std::int32_t i) const { Put(out, i); }
      void operator()(float f) const { Put(out, f); }
      void operator()(const std::string& text) const { PutText(out, text); }
      void operator()(const device::DateTime& d) const { Put(out, d.Ticks()); }
    };
    std::visit(Visitor{out}, value);
  }
  return out;
}

SaveFile SaveFile::FromSnapshot(std::string_view bytes) {
  SaveFile file;
  SnapshotReader in(bytes);
  while (!in.AtEnd()) {
    std::string key(in.Text());
    SaveValue value;
    // The cases are the variant indexes Snapshot wrote. Reordering or adding alternatives in
    // SaveValue means changing this switch too, since any index above 3 is read as time ticks.
    switch (in.Get<std::uint8_t>()) {
      case 0: value = in.Get<std::uint8_t>() != 0; break;
      case 1: value = in.Get<std::int32_t>(); break;
      case 2: value = in.Get<float>(); break;
      case 3: value = std::string(in.Text()); break;
      default: value = device::DateTime::FromTicks(in.Get<std::int64_t>()); break;
    }
    file.m_Values.emplace(std::move(key), std::move(value));
  }
  return file;
}

SaveFile SaveFile::Decode(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The library's exceptions do not derive from std::runtime_error, the type callers are
    // promised, so they are translated.
    throw std::runtime_error(std::string("not a complete JSON document (") + e.what() + ")");
  }
  if (!doc.is_object()) Bad("", "expected an object");
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat)
    Bad("/format", std::string("expected \"") + kFormat + "\"");
  int version = 0;
  if (!doc.contains("version") || !KnownVersion(doc["version"], version))
    Bad("/version", "expected a version from 1 to " + std::to_string(kVersion));
  if (!doc.contains("values") || !doc["values"].is_object()) Bad("/values", "expected an object");
  // Version 1 files skip this check. For version 2 it runs before any entry is decoded, so damaged
  // values are reported as damage and not as some odd type error.
  if (version >= 2) {
    const auto checksum = doc.find("checksum");
    if (checksum == doc.end() || !checksum->is_string()) Bad("/checksum", "expected the checksum of the values");
    if (checksum->get_ref<const std::string&>() != ChecksumText(doc["values"]))
      Bad("/checksum", "does not match the values: the file is damaged");
  }
  SaveFile file;
  for (auto& [key, entry] : doc["values"].items()) file.m_Values.emplace(key, DecodeValue("/values/" + eng::JsonPointerSegment(key), entry));
  return file;
}

}  // namespace eng::storage
