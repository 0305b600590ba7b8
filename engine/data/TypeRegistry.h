#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/Json.h"

namespace eng {

class Component;
class Record;
class Template;
class ReadContext;
class WriteContext;

// One designer field of a type: its name as used in the code, the name of its value type for
// messages, its default (from a default-constructed instance) and an optional range.
class FieldInfo {
 public:
  FieldInfo(std::string name, std::string typeName);
  virtual ~FieldInfo();

  const std::string& Name() const { return m_Name; }
  const std::string& TypeName() const { return m_TypeName; }
  const Json& Default() const { return *m_Default; }

  // `instance` points at the exact type that declared the TypeInfo this field belongs to.
  virtual void Read(void* instance, const Json& value, ReadContext& ctx) const = 0;
  virtual void Write(const void* instance, Json& out, WriteContext& ctx) const = 0;

  FieldInfo& Range(double min, double max);
  bool HasRange() const { return m_Min.has_value(); }
  // A reference the type cannot work without: null in data is an error, not an empty reference.
  FieldInfo& Required();
  bool IsRequired() const { return m_Required; }
  // For a template field: the template's root object must carry a component that is a T (the
  // code looks it up on every instance); `what` names it in the error ("a tool component").
  template <class T>
  FieldInfo& RootNeeds(std::string what) {
    m_RootNeed = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    m_RootNeedName = std::move(what);
    return *this;
  }

 protected:
  void CheckNumberRange(double value, ReadContext& ctx) const;
  void CheckPresent(const Json& value, ReadContext& ctx) const;
  // After a template reference resolves: reports a root without the component RootNeeds asked for.
  void CheckRootNeed(const Template* const& field, ReadContext& ctx) const;

 private:
  friend class TypeInfo;
  std::string m_Name;
  std::string m_TypeName;
  std::unique_ptr<Json> m_Default;
  std::optional<double> m_Min, m_Max;
  bool m_Required = false;
  std::function<bool(const Component&)> m_RootNeed;
  std::string m_RootNeedName;
};

// A registered type: a component, a designer record or a plain nested record, with its fields.
class TypeInfo {
 public:
  enum class Kind { Component, Record, Struct };

  TypeInfo(std::string name, Kind kind, std::type_index type);
  ~TypeInfo();

  const std::string& Name() const { return m_Name; }
  Kind GetKind() const { return m_Kind; }
  std::type_index Type() const { return m_Type; }
  const std::vector<std::unique_ptr<FieldInfo>>& FieldList() const { return m_Fields; }
  const FieldInfo* FindField(std::string_view name) const;
  // The closest field name, for "did you mean" in messages; empty when nothing is close.
  std::string SuggestField(std::string_view name) const;

  FieldInfo& AddField(std::unique_ptr<FieldInfo> field);
  // Writes every field of a freshly constructed instance as the field's default.
  void CaptureDefaults(const std::function<void*()>& make, const std::function<void(void*)>& destroy);

  // Factories, set by the registry for components and records.
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<Record>()> createRecord;
  // Turn the polymorphic base pointer into the pointer the fields expect.
  void* (*fromComponent)(Component*) = nullptr;
  void* (*fromRecord)(Record*) = nullptr;
  // True when a Component* or Record* is an instance of this type or a type derived from it.
  bool (*isInstance)(const void* polymorphicBase) = nullptr;

 private:
  std::string m_Name;
  Kind m_Kind;
  std::type_index m_Type;
  std::vector<std::unique_ptr<FieldInfo>> m_Fields;
};

// Every type the data can name. Types register themselves from their source files
// (ENG_COMPONENT, ENG_RECORD, ENG_STRUCT in engine/data/Fields.h).
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
  std::vector<const TypeInfo*> All() const;  // sorted by name
  // Registration mistakes (two types under one name), reported by the checker and at start-up.
  const std::vector<std::string>& Problems() const { return m_Problems; }

  template <class T>
  const TypeInfo& RegisterComponent(std::string name);
  template <class T>
  const TypeInfo& RegisterRecord(std::string name);
  template <class T>
  const TypeInfo& RegisterStruct(std::string name);
  // The struct's type, registered on first use when nobody registered it by name.
  template <class T>
  const TypeInfo& StructType();

 private:
  TypeInfo& Add(std::string name, TypeInfo::Kind kind, std::type_index type);
  template <class T>
  TypeInfo& BindType(TypeInfo& info);  // defined in Fields.h

  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> m_ByName;
  std::unordered_map<std::type_index, TypeInfo*> m_ByType;
  std::vector<std::string> m_Problems;
  std::vector<std::unique_ptr<TypeInfo>> m_Rejected;  // duplicates, kept so registration goes on
};

}  // namespace eng
