/*
 * Holds the descriptions of types and fields that data is read and checked against, and the one
 * registry that owns them. Registration goes through TypeRegistry::Add, which either returns an
 * entry already known, files a new one under both its name and its C++ type, or records a problem
 * and returns an entry that no lookup finds. Fields are then added to the TypeInfo, and
 * CaptureDefaults fills in their defaults from a live instance. The Check methods of FieldInfo
 * report into the ReadContext of the current read and do not stop it themselves. The detail
 * functions turn C++ type names into the short names used for unregistered structs and in
 * messages.
 */
#include "engine/data/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Template.h"
#include "engine/data/NumberText.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Suggest.h"
#include "engine/data/WriteContext.h"

namespace eng {

// m_Default starts as an allocated Json, so Default() can dereference it even before
// CaptureDefaults has run.
FieldInfo::FieldInfo(std::string name, std::string typeName)
    : m_Name(std::move(name)), m_TypeName(std::move(typeName)), m_Default(std::make_unique<Json>()) {}
FieldInfo::~FieldInfo() = default;

// Both bounds are set together and both are inclusive: after Range(0, 1) the values 0 and 1 pass.
// CheckNumberRange relies on this pairing and tests only m_Min for presence.
FieldInfo& FieldInfo::Range(double min, double max) {
  m_Min = min;
  m_Max = max;
  return *this;
}

FieldInfo& FieldInfo::Required() {
  m_Required = true;
  return *this;
}

void FieldInfo::CheckPresent(const Json& value, ReadContext& ctx) const {
  if (m_Required && value.is_null()) ctx.Error("is required: it must name a " + m_TypeName + ", not null");
}

// Does nothing unless RootNeeds set a predicate. The lambda keeps this FieldInfo and the address
// of the field, not its present value, so both must still exist at the same place when the
// deferred check runs.
void FieldInfo::CheckRootNeed(const Template* const& field, ReadContext& ctx) const {
  if (!m_RootNeed) return;
  // The field's address, read once the deferred reference has been assigned to it.
  ctx.DeferAfter([this, &field](ReadContext& c) {
    // A reference that is still null is passed over here; rejecting null is the job of
    // CheckPresent.
    if (field && !field->RootHasComponent(m_RootNeed))
      c.Error("the template '" + field->Id() + "' has no " + m_RootNeedName + " on its root object");
  });
}

void FieldInfo::CheckNumberRange(double value, ReadContext& ctx) const {
  // Skips fields without a range, and values for which the context already counts a failure at
  // this spot, so one bad value does not give two messages.
  if (!m_Min || ctx.FailedHere()) return;
  if (value < *m_Min || value > *m_Max)
    ctx.Error("value " + ShortNumberText(value) + " is out of range [" + NumberText(*m_Min) + ", " + NumberText(*m_Max) + "]");
}

TypeInfo::TypeInfo(std::string name, Kind kind, std::type_index type) : m_Name(std::move(name)), m_Kind(kind), m_Type(type) {}
TypeInfo::~TypeInfo() = default;

// Linear search in binding order, so the first field with the name wins. The pointer stays valid
// while the TypeInfo lives, because each field has its own allocation.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (auto& f : m_Fields)
    if (f->Name() == name) return f.get();
  return nullptr;
}

std::string TypeInfo::SuggestField(std::string_view name) const {
  std::vector<std::string> names;
  for (auto& f : m_Fields) names.push_back(f->Name());
  return SuggestName(name, names);
}

FieldInfo& TypeInfo::AddField(std::unique_ptr<FieldInfo> field) {
  if (FindField(field->Name()))
    Log::Error("type " + m_Name + " binds the field " + field->Name() + " twice; the second one is ignored");
  m_Fields.push_back(std::move(field));
  return *m_Fields.back();
}

// Call this after the last AddField: a field added later keeps its initial empty Json. The pointer
// from make goes straight to each field's Write, so it must point at the exact type that declared
// the fields, and destroy gets the same pointer back.
void TypeInfo::CaptureDefaults(const std::function<void*()>& make, const std::function<void(void*)>& destroy) {
  void* instance = make();
  // Warnings noted during these writes end with this local context; nothing passes them on.
  WriteContext ctx;
  for (auto& f : m_Fields) {
    auto value = std::make_unique<Json>();
    f->Write(instance, *value, ctx);
    f->m_Default = std::move(value);
  }
  destroy(instance);
}

// The static is built on the first call, so types that register during static initialization find
// a working registry whatever order the source files are initialized in.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = m_ByName.find(std::string(name));
  return it == m_ByName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = m_ByType.find(type);
  return it == m_ByType.end() ? nullptr : it->second;
}

// The map has no defined order, so sorting by name makes the result repeatable. Rejected entries
// are not in m_ByName and do not appear.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : m_ByName) out.push_back(info.get());
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->Name() < b->Name(); });
  return out;
}

// Callers look the type up before calling and compare that pointer with the result: the same
// address means the fields are already bound and must not be bound again. A rejected duplicate has
// a new address, so its fields are still bound, but to an entry outside both maps.
TypeInfo& TypeRegistry::Add(std::string name, TypeInfo::Kind kind, std::type_index type) {
  if (auto it = m_ByType.find(type); it != m_ByType.end()) {
    TypeInfo& existing = *it->second;
    // The same type registered again (a struct first met as a field, then named): keep the first.
    if (existing.GetKind() == kind && (existing.Name() == name || kind == TypeInfo::Kind::Struct)) return existing;
    m_Problems.push_back("type " + detail::CppTypeName(type) + " is registered twice, as '" + existing.Name() + "' and '" + name + "'");
  } else if (auto named = m_ByName.find(name); named != m_ByName.end()) {
    m_Problems.push_back("two types are registered under the name '" + name + "': " + detail::CppTypeName(named->second->Type()) +
                         " and " + detail::CppTypeName(type));
  } else {
    // m_ByName owns the entry and m_ByType only points to it. The entry is a separate heap object,
    // so the pointer survives rehashing of either map.
    auto info = std::make_unique<TypeInfo>(name, kind, type);
    TypeInfo& ref = *info;
    m_ByName.emplace(std::move(name), std::move(info));
    m_ByType.emplace(type, &ref);
    return ref;
  }
  // Both problem branches end here; the messages were built first because the name is moved away
  // below.
  Log::Error(m_Problems.back());
  m_Rejected.push_back(std::make_unique<TypeInfo>(std::move(name), kind, type));
  return *m_Rejected.back();
}

namespace detail {

namespace {
std::string Demangle(const char* mangled) {
  int status = 0;
  // The C++ runtime allocates the result with malloc, so it must be released with free, which also
  // accepts the null of a failed call. On failure the mangled name is used as it is.
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : mangled;
  std::free(text);
  return out;
}

std::string Unqualified(const std::string& name) {
  // The part after the last "::" outside template arguments.
  int depth = 0;
  // For "eng::Slot<eng::Item>" the first "::" sets start to 5; the second lies at depth 1 and is
  // skipped, leaving "Slot<eng::Item>". A name without "::" is returned whole.
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}
}  // namespace

std::string CppTypeName(std::type_index type) { return Demangle(type.name()); }

// Only looks the type up; asking for a label never registers it.
std::string TypeLabel(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Get().Find(type)) return info->Name();
  return Unqualified(Demangle(type.name()));
}

std::string StructName(std::type_index type) {
  std::string full = Demangle(type.name());
  std::string shortName = Unqualified(full);
  // A short name held by this same type is no clash; only a different type under that name forces
  // the qualified form.
  const TypeInfo* taken = TypeRegistry::Get().Find(shortName);
  return taken && taken->Type() != type ? full : shortName;
}

}  // namespace detail
}  // namespace eng
