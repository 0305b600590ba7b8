/*
 * Converts JSON values to C++ field values and back, one codec per field type. Readers report a
 * mismatch through the ReadContext and go on, so one pass finds many problems; a single value that
 * fails to read leaves its field as it was. References to templates, objects and records cannot be
 * resolved while reading, so they are checked for form at once and looked up later through
 * ctx.Defer. The detail functions hold the type-independent part of the list, struct, enum and
 * reference codecs, which pass in type information or callbacks.
 */
#include "engine/data/FieldCodec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/MathUtil.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/NumberText.h"
#include "engine/data/Suggest.h"
#include "engine/data/Template.h"

namespace eng {
namespace {

// A short description of a JSON value for "found ..." in messages.
std::string Describe(const Json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // A text of 41 bytes or more is cut to 37 plus "...", which makes 40.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return "\"" + s + "\"";
  }
  if (v.is_null()) return "null";
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  // Floats are tested before is_number(), which is true for them too.
  if (v.is_number_float()) return NumberText(v.get<double>());
  if (v.is_number()) return v.dump();
  if (v.is_array()) return v.empty() ? "an empty list" : "a list";
  return "an object";
}

void Expected(ReadContext& ctx, const std::string& what, const Json& found) {
  ctx.Error("expected " + what + ", found " + Describe(found));
}

// Accepts a float without a fraction, so 3.0 reads as 3 while 3.5 is refused. The caller gives the
// bounds of its field type, and out is written only on success.
bool ReadInteger(const Json& v, long double min, long double max, std::int64_t& out, ReadContext& ctx) {
  long double value;
  // is_number_integer() is also true for unsigned values, hence the extra test. Reading a large
  // unsigned value as int64 would turn it negative.
  if (v.is_number_integer() && !v.is_number_unsigned()) value = static_cast<long double>(v.get<std::int64_t>());
  else if (v.is_number_unsigned()) value = static_cast<long double>(v.get<std::uint64_t>());
  else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) value = v.get<double>();
  else {
    Expected(ctx, "a whole number", v);
    return false;
  }
  // Must come before the cast, which is undefined for values outside the target's range.
  if (value < min || value > max) {
    ctx.Error("value " + v.dump() + " does not fit in a whole-number field of this size");
    return false;
  }
  out = static_cast<std::int64_t>(value);
  return true;
}

bool ReadNumber(const Json& v, double& out, ReadContext& ctx) {
  if (!v.is_number()) {
    Expected(ctx, "a number", v);
    return false;
  }
  out = v.get<double>();
  return true;
}

bool ReadFloat(const Json& v, float& out, ReadContext& ctx) {
  double d;
  if (!ReadNumber(v, d, ctx)) return false;
  // Converting a double beyond the float range is undefined, so 1e39 is refused here. Values
  // within range are rounded to a float.
  if (std::fabs(d) > FLT_MAX) {
    ctx.Error("value " + NumberText(d) + " is too large for this field");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// [x, y, ...] with exactly N numbers, into a glm vector of N floats.
template <int N, class Vec>
bool ReadFloats(const Json& v, Vec& out, ReadContext& ctx, const char* shape) {
  if (!v.is_array() || v.size() != static_cast<std::size_t>(N)) {
    Expected(ctx, std::string("a list of ") + std::to_string(N) + " numbers " + shape, v);
    return false;
  }
  // Work on a copy, so that one bad element does not leave the vector half changed.
  Vec values = out;
  bool ok = true;
  for (int i = 0; i < N; ++i) {
    ReadContext::Scope scope(ctx, static_cast<std::size_t>(i));
    // ReadFloat stands before "&& ok" so that it runs even after a failure: [1, "a", "b"] reports
    // both strings, each at its own index.
    ok = ReadFloat(v[static_cast<std::size_t>(i)], values[i], ctx) && ok;
  }
  if (ok) out = values;
  return ok;
}

template <int N, class Vec>
void WriteFloats(const Vec& values, Json& out) {
  out = Json::array();
  for (int i = 0; i < N; ++i) out.push_back(FloatToJsonNumber(values[i]));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "#RRGGBB" or "#RRGGBBAA", in upper or lower case. "#FF8000" gives 255/255 = 1, 128/255 =
// about 0.502 and 0; alpha keeps its default of 1.
bool ReadColour(const std::string& text, glm::vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {0, 0, 0, 1};
  // i points just before a pair of digits: 0, 2 and 4 for seven characters, and also 6 for nine.
  // So i / 2 is the channel.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Euler angles written with a tenth of a thousandth of a degree, so that reading a dump and writing
// it again gives the same text despite the round trip through a quaternion.
float TidyAngle(float degrees) {
  // Computed in double, since a float near 360 has too few digits for four decimals. 44.99999
  // becomes 45.
  double rounded = std::round(static_cast<double>(degrees) * 10000.0) / 10000.0;
  // Rounding can reach a full turn: 359.99997 becomes 360, which is written as 0.
  if (rounded >= 360.0) rounded -= 360.0;
  // Negative zero compares equal to 0.0, so the assignment replaces it; -0.00003 would otherwise
  // end up as "-0".
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  return static_cast<float>(rounded);
}

std::string CurvePresetList() {
  std::string out;
  for (auto& n : Curve::PresetNames()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// --- scalars -------------------------------------------------------------------------------------

void FieldCodec<bool>::Read(const Json& v, bool& out, ReadContext& ctx) {
  // There is no conversion from numbers or text: 0, 1 and "true" are errors.
  if (v.is_boolean()) out = v.get<bool>();
  else Expected(ctx, "true or false", v);
}
void FieldCodec<bool>::Write(const bool& v, Json& out, WriteContext&) { out = v; }
std::string FieldCodec<bool>::TypeName() { return "bool"; }

void FieldCodec<int>::Read(const Json& v, int& out, ReadContext& ctx) {
  std::int64_t value;
  // The bounds make the narrowing cast lossless; 2147483648 is reported and not wrapped.
  if (ReadInteger(v, INT_MIN, INT_MAX, value, ctx)) out = static_cast<int>(value);
}
void FieldCodec<int>::Write(const int& v, Json& out, WriteContext&) { out = v; }
std::string FieldCodec<int>::TypeName() { return "int"; }

void FieldCodec<std::int64_t>::Read(const Json& v, std::int64_t& out, ReadContext& ctx) {
  std::int64_t value;
  // Whole numbers beyond 2^63 cannot be held; doubles beyond 2^53 are not exact either, so the
  // bound is the largest power of two the conversion keeps exactly.
  if (ReadInteger(v, -9223372036854775807.0L - 1, 9223372036854775807.0L, value, ctx)) out = value;
}
void FieldCodec<std::int64_t>::Write(const std::int64_t& v, Json& out, WriteContext&) { out = v; }
std::string FieldCodec<std::int64_t>::TypeName() { return "int64"; }

// The result can be ignored: on failure the error is already in ctx and the field is unchanged.
void FieldCodec<float>::Read(const Json& v, float& out, ReadContext& ctx) { ReadFloat(v, out, ctx); }
void FieldCodec<float>::Write(const float& v, Json& out, WriteContext&) { out = FloatToJsonNumber(v); }
std::string FieldCodec<float>::TypeName() { return "float"; }

void FieldCodec<double>::Read(const Json& v, double& out, ReadContext& ctx) { ReadNumber(v, out, ctx); }
void FieldCodec<double>::Write(const double& v, Json& out, WriteContext&) { out = v; }
std::string FieldCodec<double>::TypeName() { return "double"; }

void FieldCodec<std::string>::Read(const Json& v, std::string& out, ReadContext& ctx) {
  if (v.is_string()) out = v.get<std::string>();
  else Expected(ctx, "a string", v);
}
void FieldCodec<std::string>::Write(const std::string& v, Json& out, WriteContext&) { out = v; }
std::string FieldCodec<std::string>::TypeName() { return "string"; }

// --- vectors, colours, rotations -----------------------------------------------------------------

void FieldCodec<glm::vec2>::Read(const Json& v, glm::vec2& out, ReadContext& ctx) { ReadFloats<2>(v, out, ctx, "[x, y]"); }
void FieldCodec<glm::vec2>::Write(const glm::vec2& v, Json& out, WriteContext&) { WriteFloats<2>(v, out); }
std::string FieldCodec<glm::vec2>::TypeName() { return "vec2"; }

void FieldCodec<glm::vec3>::Read(const Json& v, glm::vec3& out, ReadContext& ctx) { ReadFloats<3>(v, out, ctx, "[x, y, z]"); }
void FieldCodec<glm::vec3>::Write(const glm::vec3& v, Json& out, WriteContext&) { WriteFloats<3>(v, out); }
std::string FieldCodec<glm::vec3>::TypeName() { return "vec3"; }

void FieldCodec<glm::vec4>::Read(const Json& v, glm::vec4& out, ReadContext& ctx) {
  if (v.is_string()) {
    if (!ReadColour(v.get<std::string>(), out)) Expected(ctx, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v);
    return;
  }
  // Checked here although ReadFloats checks it too, so that the message also offers the colour
  // form.
  if (!v.is_array() || v.size() != 4) {
    Expected(ctx, "a list of 4 numbers [x, y, z, w] or a colour \"#RRGGBB\" / \"#RRGGBBAA\"", v);
    return;
  }
  ReadFloats<4>(v, out, ctx, "[x, y, z, w]");
}
// Writes four numbers even when the value was read from a colour string.
void FieldCodec<glm::vec4>::Write(const glm::vec4& v, Json& out, WriteContext&) { WriteFloats<4>(v, out); }
std::string FieldCodec<glm::vec4>::TypeName() { return "vec4 or colour"; }

void FieldCodec<glm::quat>::Read(const Json& v, glm::quat& out, ReadContext& ctx) {
  // Read into a local first; the rotation is replaced only when all three angles are valid.
  glm::vec3 euler{0};
  if (ReadFloats<3>(v, euler, ctx, "[x, y, z] (Euler angles in degrees)")) out = QuatFromEuler(euler);
}
void FieldCodec<glm::quat>::Write(const glm::quat& v, Json& out, WriteContext&) {
  glm::vec3 e = EulerFromQuat(v);
  // The conversion through a quaternion leaves small errors in the angles, which would otherwise
  // show up in the written text.
  glm::vec3 tidy{TidyAngle(e.x), TidyAngle(e.y), TidyAngle(e.z)};
  WriteFloats<3>(tidy, out);
}
std::string FieldCodec<glm::quat>::TypeName() { return "rotation (Euler degrees)"; }

// --- curves --------------------------------------------------------------------------------------

void FieldCodec<Curve>::Read(const Json& v, Curve& out, ReadContext& ctx) {
  // A curve is either a preset name or an object with its own keys. An unknown preset leaves the
  // old curve in place.
  if (v.is_string()) {
    std::string name = v.get<std::string>();
    if (auto preset = Curve::Preset(name)) out = *preset;
    else ctx.Error("unknown curve preset '" + name + "'" + DidYouMean(name, Curve::PresetNames()) + "; presets are " + CurvePresetList());
    return;
  }
  if (!v.is_object()) {
    Expected(ctx, "a curve preset name or {\"keys\": [[time, value, inTangent, outTangent], ...]}", v);
    return;
  }
  // Errors clear this flag and reading goes on, so the remaining keys are checked too; the curve
  // is replaced only if it is still true at the end.
  bool ok = true;
  for (auto& [key, value] : v.items()) {
    if (key != "keys") {
      ReadContext::Scope scope(ctx, key);
      ctx.Error("unknown key '" + key + "' in a curve (a curve has only \"keys\")");
      ok = false;
    }
  }
  auto keysIt = v.find("keys");
  if (keysIt == v.end() || !keysIt->is_array()) {
    // A missing "keys" is reported at the curve itself, a "keys" of the wrong kind at its own
    // location.
    if (keysIt == v.end()) ctx.Error("a curve needs \"keys\": [[time, value, inTangent, outTangent], ...]");
    else {
      ReadContext::Scope scope(ctx, "keys");
      Expected(ctx, "a list of keys [time, value, inTangent, outTangent]", *keysIt);
    }
    return;
  }
  ReadContext::Scope keysScope(ctx, "keys");
  std::vector<Curve::Key> keys;
  for (std::size_t i = 0; i < keysIt->size(); ++i) {
    ReadContext::Scope scope(ctx, i);
    const Json& k = (*keysIt)[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
      Expected(ctx, "a key [time, value] or [time, value, inTangent, outTangent]", k);
      ok = false;
      continue;
    }
    // A key of two numbers leaves both tangents at 0: [0.5, 1] becomes time 0.5, value 1, tangents
    // 0 and 0.
    float f[4] = {0, 0, 0, 0};
    for (std::size_t j = 0; j < k.size(); ++j) {
      ReadContext::Scope element(ctx, j);
      ok = ReadFloat(k[j], f[j], ctx) && ok;
    }
    // A key with a bad number is added as well, but ok is false by then and the whole list is
    // dropped.
    keys.push_back({f[0], f[1], f[2], f[3]});
  }
  if (ok) out = Curve(std::move(keys));
}
void FieldCodec<Curve>::Write(const Curve& v, Json& out, WriteContext&) {
  // A curve with a preset name is written as that name, so it reads back as the preset. Others are
  // written with all four numbers per key, even if the source gave two.
  if (!v.PresetName().empty()) {
    out = v.PresetName();
    return;
  }
  Json keys = Json::array();
  for (auto& k : v.Keys())
    keys.push_back({FloatToJsonNumber(k.time), FloatToJsonNumber(k.value), FloatToJsonNumber(k.inTangent), FloatToJsonNumber(k.outTangent)});
  out = Json{{"keys", std::move(keys)}};
}
std::string FieldCodec<Curve>::TypeName() { return "curve"; }

// --- templates -----------------------------------------------------------------------------------

void FieldCodec<const Template*>::Read(const Json& v, const Template*& out, ReadContext& ctx) {
  // Null and "" both mean no template. The field is cleared at once, and ForgetHere drops a lookup
  // deferred earlier for this place, which could otherwise fill the field again.
  if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
    out = nullptr;
    ctx.ForgetHere();
    return;
  }
  if (!v.is_string()) {
    Expected(ctx, "a template id", v);
    return;
  }
  std::string id = v.get<std::string>();
  // The address is kept until the deferred lookup runs, so the field must not move or be destroyed
  // before then.
  const Template** slot = &out;
  // The id is captured by value because the JSON may be gone when this runs. If the lookup fails,
  // the field keeps its earlier value and the error is reported then.
  ctx.Defer([id, slot](ReadContext& c) {
    const DataLibrary* library = c.Library();
    const Template* found = library ? library->FindTemplate(id) : nullptr;
    if (found) *slot = found;
    else c.Error("unknown template '" + id + "'" + (library ? DidYouMean(id, library->TemplateIds()) : std::string()));
  });
}
void FieldCodec<const Template*>::Write(const Template* const& v, Json& out, WriteContext&) {
  // Null is one of the forms Read accepts for "no template", so an empty reference survives
  // writing and reading.
  if (v) out = v->Id();
  else out = nullptr;
}
std::string FieldCodec<const Template*>::TypeName() { return "template id"; }

// --- helpers of the template codecs --------------------------------------------------------------

namespace detail {

// Checks the form and gives the element count; size is set only when the result is true.
bool BeginList(const Json& value, std::size_t& size, ReadContext& ctx) {
  if (!value.is_array()) {
    Expected(ctx, "a list", value);
    return false;
  }
  ctx.ForgetHere();  // the list replaces the old one, with whatever it referred to
  size = value.size();
  return true;
}

// The index must be below the size from BeginList: access to a const JSON array is not
// range-checked.
const Json& ListElement(const Json& list, std::size_t index) { return list[index]; }
// Creates all elements up front, so the array does not grow, and references from ListElement stay
// valid, while elements are filled in.
void MakeList(Json& out, std::size_t size) { out = Json::array(); for (std::size_t i = 0; i < size; ++i) out.push_back(nullptr); }
Json& ListElement(Json& list, std::size_t index) { return list[index]; }

// Fields missing from the object keep their current values, so a partial object changes only what
// it names. An unknown field is reported and the rest are still read.
void ReadStruct(const TypeInfo& type, void* instance, const Json& value, ReadContext& ctx) {
  if (!value.is_object()) {
    Expected(ctx, "an object with the fields of " + type.Name(), value);
    return;
  }
  for (auto& [key, fieldValue] : value.items()) {
    ReadContext::Scope scope(ctx, key);
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      std::string suggestion = type.SuggestField(key);
      ctx.Error("unknown field '" + key + "' of " + type.Name() + (suggestion.empty() ? "" : " (did you mean '" + suggestion + "'?)"));
      continue;
    }
    field->Read(instance, fieldValue, ctx);
  }
}

void WriteStruct(const TypeInfo& type, const void* instance, Json& out, WriteContext& ctx) {
  out = Json::object();
  // Indexing by name creates the entry, which the field then fills. Each field is written,
  // whatever its value.
  for (auto& field : type.FieldList()) field->Write(instance, out[field->Name()], ctx);
}

// The position in names is the enum's value, so names must follow the numbering from 0: with
// {"Idle", "Run"}, "Run" gives 1. Matching is case-sensitive, and numbers are not accepted.
bool ReadEnum(const Json& value, const std::vector<std::string>& names, int& out, ReadContext& ctx) {
  if (value.is_string()) {
    std::string name = value.get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) {
        out = static_cast<int>(i);
        return true;
      }
    ctx.Error("expected " + EnumTypeName(names) + ", found \"" + name + "\"" + DidYouMean(name, names));
    return false;
  }
  Expected(ctx, EnumTypeName(names), value);
  return false;
}

void WriteEnum(int value, const std::vector<std::string>& names, Json& out, WriteContext& ctx) {
  // The negative test comes first, because a negative value cast to size_t would become a huge
  // one.
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
    out = names[static_cast<std::size_t>(value)];
  } else {
    out = value;
    ctx.Warn("enum value " + std::to_string(value) + " has no name");
  }
}

// Serves both as the type name and as the "expected ..." part of ReadEnum's messages.
std::string EnumTypeName(const std::vector<std::string>& names) {
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

// The codec for the concrete type supplies two callbacks: clear empties the field, and assign
// stores the found object or returns false if it lacks what label names.
void ReadReference(const Json& value, ReadContext& ctx, const std::string& label, std::function<bool(Object*)> assign,
                   const std::function<void()>& clear) {
  if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
    clear();
    ctx.ForgetHere();
    return;
  }
  if (!value.is_string()) {
    Expected(ctx, "an object path such as \".\", \"./Child\" or \"Root/Child\"", value);
    return;
  }
  std::string path = value.get<std::string>();
  // The closure owns path, label and assign, since it outlives this call; whatever assign refers
  // to must live until then as well. clear is used only at once, so a reference is enough.
  ctx.Defer([path, label, assign = std::move(assign)](ReadContext& c) {
    Object* target = c.FindObject(path);
    if (!target) return;
    if (!assign(target)) c.Error("object path '" + path + "' leads to '" + target->Path() + "', which has no " + label);
  });
}

void WriteReference(const Object* target, Json& out) {
  // An object already marked for destruction is written as null, so the output does not point to
  // something about to vanish.
  if (target && !target->IsDestroyPending()) out = target->Path();
  else out = nullptr;
}

// Works like ReadReference, but finds its target by record id in the library instead of by object
// path.
void ReadRecordReference(const Json& value, ReadContext& ctx, const std::string& label,
                         std::function<bool(const Record*)> assign, const std::function<void()>& clear) {
  if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
    clear();
    ctx.ForgetHere();
    return;
  }
  if (!value.is_string()) {
    Expected(ctx, "the id of a " + label + " record", value);
    return;
  }
  std::string id = value.get<std::string>();
  // The lookup waits because the record may be in a file that is read later; LoadRecords runs such
  // lookups after its last file.
  ctx.Defer([id, label, assign = std::move(assign)](ReadContext& c) {
    const DataLibrary* library = c.Library();
    const Record* record = library ? library->FindRecord(id) : nullptr;
    if (!record) {
      // A record is its file: name the file that is missing, not only the id.
      const std::string where = library ? library->DisplayPath(library->Dir() / "records") : std::string("records");
      c.Error("unknown record '" + id + "': no file " + id + ".json below " + where +
              (library ? DidYouMean(id, library->RecordIds()) : std::string()));
      return;
    }
    // The id exists but belongs to another record type. typeid of the dereferenced pointer gives
    // the actual type, so the message names what was found as well as what was wanted.
    if (!assign(record)) c.Error("record '" + id + "' is a " + TypeLabel(typeid(*record)) + ", not a " + label);
  });
}

void WriteRecordReference(const Record* record, Json& out) {
  if (record) out = record->Id();
  else out = nullptr;
}

}  // namespace detail
}  // namespace eng
