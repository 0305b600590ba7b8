#pragma once
// Definitions of the registry's templates. Included through FieldCodec.h by Fields.h; the binding
// of fields itself (TypeRegistry::BindType) is defined in Fields.h.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/data/Record.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

namespace detail {
// The name a nested struct is known by when nobody registered it: its unqualified C++ name, or the
// qualified one when another type already uses the short name.
std::string StructName(std::type_index type);
// The C++ name of a type, namespaces included.
std::string CppTypeName(std::type_index type);
}  // namespace detail

template <class T>
const TypeInfo& TypeRegistry::RegisterComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "ENG_COMPONENT is for components");
  const TypeInfo* before = Find(typeid(T));
  TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Component, typeid(T));
  if (before == &info) return info;
  info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
  info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  info.isInstance = [](const void* p) { return dynamic_cast<const T*>(static_cast<const Component*>(p)) != nullptr; };
  return BindType<T>(info);
}

template <class T>
const TypeInfo& TypeRegistry::RegisterRecord(std::string name) {
  static_assert(std::is_base_of_v<Record, T>, "ENG_RECORD is for records");
  const TypeInfo* before = Find(typeid(T));
  TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Record, typeid(T));
  if (before == &info) return info;
  info.createRecord = [] { return std::unique_ptr<Record>(new T()); };
  info.fromRecord = [](Record* r) -> void* { return static_cast<T*>(r); };
  info.isInstance = [](const void* p) { return dynamic_cast<const T*>(static_cast<const Record*>(p)) != nullptr; };
  return BindType<T>(info);
}

template <class T>
const TypeInfo& TypeRegistry::RegisterStruct(std::string name) {
  const TypeInfo* before = Find(typeid(T));
  TypeInfo& info = Add(std::move(name), TypeInfo::Kind::Struct, typeid(T));
  if (before == &info) return info;
  return BindType<T>(info);
}

template <class T>
const TypeInfo& TypeRegistry::StructType() {
  if (const TypeInfo* found = Find(typeid(T))) return *found;
  return RegisterStruct<T>(detail::StructName(typeid(T)));
}

}  // namespace eng
